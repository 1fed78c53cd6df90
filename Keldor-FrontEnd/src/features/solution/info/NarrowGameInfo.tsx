import { useTranslation } from "react-i18next";
import { useAppSelector } from "../../../app/hooks";
import { selectPostFlopStartingParams, selectSolvingMetadata } from "../../../app/solverSlice";
import { CardFace } from "../ui/CardFace";
import { Select } from "../ui/Select";
import type { InfoItem } from "../viewSlice";
import { useSolutionView } from "../viewState";
import { useDuration } from "./Duration";
import { exploitabilityText } from "./GameInfo";
import styles from "./NarrowGameInfo.module.css";

const ITEMS: readonly InfoItem[] = ["exploitability", "timeLeft", "elapsed"];

/** The board in small faces and one chosen figure of the training. */
export function NarrowGameInfo() {
  const { t } = useTranslation();
  const duration = useDuration();
  const { board } = useAppSelector(selectPostFlopStartingParams);
  const { elapsed, timeLeft, exploitability } = useAppSelector(selectSolvingMetadata);
  const [{ infoItem }, update] = useSolutionView();
  const values: Record<InfoItem, string> = {
    exploitability: exploitabilityText(exploitability) + t("gameInfo.ofPot"),
    timeLeft: duration(timeLeft),
    elapsed: duration(elapsed),
  };
  return (
    <div className={styles.bar}>
      <div className={styles.board}>
        {[0, 1, 2, 3, 4].map((i) => (
          <CardFace key={i} card={board[i]} width={25} height={19} />
        ))}
      </div>
      <Select
        className={styles.item}
        label={t("gameInfo.exploitability")}
        options={ITEMS.map((item) => ({ value: item, label: t(`gameInfo.${item}`) }))}
        value={infoItem}
        onChange={(item) => {
          update({ infoItem: item });
        }}
      />
      <span className={styles.value}>{values[infoItem]}</span>
    </div>
  );
}
