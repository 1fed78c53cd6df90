import { useTranslation } from "react-i18next";
import { durationText } from "../../../theme/format";

export function useDuration(): (ms: number) => string {
  const { t } = useTranslation();
  return (ms) => {
    const { key, values } = durationText(ms);
    return t(key, values);
  };
}
