import { useMemo, useRef } from "react";
import { useTranslation } from "react-i18next";
import { cx } from "../solution/ui/cx";
import { rangeText } from "./rangeText";
import { useWheelSideways } from "./useWheelSideways";
import styles from "./SetUpMenu.module.css";

interface RangeLineProps {
  range: number[];
  valid: boolean;
  onSelect: () => void;
}

const ICON_ON = new Set([0, 1, 6, 7, 8, 14, 21, 28, 35]);

/** "Range", the range as text (scrolled sideways by the wheel) and "Select Range". */
export function RangeLine({ range, valid, onSelect }: RangeLineProps) {
  const { t } = useTranslation();
  const text = useMemo(() => rangeText(range), [range]);
  const scroller = useRef<HTMLDivElement>(null);
  useWheelSideways(scroller);
  return (
    <div className={styles.rangeLine}>
      <span className={styles.rangeIcon} aria-hidden>
        {Array.from({ length: 36 }, (_, i) => (
          <i key={i} className={ICON_ON.has(i) ? styles.iconOn : undefined} />
        ))}
      </span>
      <span className={cx(styles.rangeTitle, !valid && styles.invalid)}>
        {t("setUpMenu.playerSettings.range")}:
      </span>
      <div className={styles.rangeText} ref={scroller} title={text} dir="ltr">
        {text}
      </div>
      <button type="button" className={styles.secondaryButton} onClick={onSelect}>
        {t("setUpMenu.playerSettings.selectRange")}
      </button>
    </div>
  );
}
