import { useTranslation } from "react-i18next";
import { useAppSelector } from "../../../app/hooks";
import { selectPostFlopStartingParams, selectSolvingMetadata } from "../../../app/solverSlice";
import { breakpoints, colors } from "../../../theme/colors";
import { fixed, NO_FIGURE } from "../../../theme/format";
import { CardFace } from "../ui/CardFace";
import { cx } from "../ui/cx";
import { useDuration } from "./Duration";
import styles from "./GameInfo.module.css";
import { SolveButtons } from "./SolveButton";

interface LabelProps {
  name: string;
  value: string;
  colors: readonly [string, string];
}

function TwoPartLabel({ name, value, colors: [left, right] }: LabelProps) {
  return (
    <div className={styles.label}>
      <span style={{ background: left }}>{name}</span>
      <span style={{ background: right }}>{value}</span>
    </div>
  );
}

/** Exploitability as shown everywhere: capped at 100 % of the pot; a dash when it is no number. */
export function exploitabilityText(exploitability: number): string {
  const capped = Math.min(exploitability, 100);
  return `${Number.isNaN(capped) ? NO_FIGURE : `${fixed(capped, 2)}%`} `;
}

/** The board and how training stands; exploitability and time left stay in sight while solving. */
export function GameInfo({ windowHeight }: { windowHeight: number }) {
  const showElapsed = windowHeight > breakpoints.tallMinHeight;
  const spaced = windowHeight >= breakpoints.tallMinHeight;
  const { t } = useTranslation();
  const duration = useDuration();
  const { board } = useAppSelector(selectPostFlopStartingParams);
  const { elapsed, timeLeft, exploitability } = useAppSelector(selectSolvingMetadata);
  const secondary = [colors.secondary, colors.secondaryTwo] as const;
  return (
    <div className={cx(styles.info, spaced && styles.tall)}>
      <div className={styles.board}>
        {[0, 1, 2, 3, 4].map((i) => (
          <CardFace key={i} card={board[i]} width={32} height={48} />
        ))}
      </div>
      <div className={styles.cards}>
        {showElapsed && (
          <TwoPartLabel name={t("gameInfo.elapsed")} value={duration(elapsed)} colors={secondary} />
        )}
        <TwoPartLabel name={t("gameInfo.timeLeft")} value={duration(timeLeft)} colors={secondary} />
        <TwoPartLabel
          name={t("gameInfo.exploitability")}
          value={exploitabilityText(exploitability) + t("gameInfo.ofPot")}
          colors={[colors.primary, colors.primaryTwo]}
        />
      </div>
      <SolveButtons newWidth={65} />
    </div>
  );
}
