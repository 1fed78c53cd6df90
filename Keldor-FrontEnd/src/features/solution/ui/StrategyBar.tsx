import { memo, type CSSProperties } from "react";
import type { StrategyEntry } from "../../../app/hostTypes";
import { cx } from "./cx";
import styles from "./StrategyBar.module.css";

interface StrategyBarProps {
  strategies: readonly StrategyEntry[];
  colors: readonly string[];
  /** Sideways segments, or segments stacked upward. */
  direction?: "row" | "column";
  className?: string;
  style?: CSSProperties;
}

/** Each action takes its share of the summed weights (a sum of 0 counts as 1). */
export function strategyShares(strategies: readonly StrategyEntry[]): number[] {
  const weights = strategies.map((s) => (s.weight !== null && s.weight > 0 ? s.weight : 0));
  const sum = weights.reduce((a, b) => a + b, 0) || 1;
  return weights.map((w) => w / sum);
}

export const StrategyBar = memo(function StrategyBar({
  strategies,
  colors,
  direction = "row",
  className,
  style,
}: StrategyBarProps) {
  const shares = strategyShares(strategies);
  return (
    <div className={cx(styles.bar, styles[direction], className)} style={style}>
      {shares.map((share, k) => (
        <div
          key={k}
          className={styles.segment}
          style={{ flexGrow: share, background: colors[k] }}
        />
      ))}
    </div>
  );
});
