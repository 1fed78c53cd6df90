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

// The style sheet registers this many animated stops; stops past them sit at their place without
// animating, so a node with more actions still gives each its exact share.
const MAX_STOPS = 8;

/** Each action takes its share of the summed weights (a sum of 0 counts as 1). */
export function strategyShares(strategies: readonly StrategyEntry[]): number[] {
  const weights = strategies.map((s) => (s.weight !== null && s.weight > 0 ? s.weight : 0));
  const sum = weights.reduce((a, b) => a + b, 0) || 1;
  return weights.map((w) => w / sum);
}

/** The bar's segments as gradient stops: segment k runs from stop k to stop k + 1. */
export function strategyGradient(
  shares: readonly number[],
  colors: readonly string[],
  direction: "row" | "column",
): CSSProperties {
  const style: Record<string, string> = {};
  const stops = ["0%"];
  let end = 0;
  for (let k = 1; k < shares.length; k++) {
    end += shares[k - 1] ?? 0;
    const at = `${(end * 100).toFixed(2)}%`;
    if (k > MAX_STOPS) stops.push(at);
    else {
      style[`--s${k}`] = at;
      stops.push(`var(--s${k})`);
    }
  }
  stops.push("100%");
  const parts = shares.map(
    (_, k) => `${colors[k] ?? "transparent"} ${stops[k] ?? "0%"} ${stops[k + 1] ?? "100%"}`,
  );
  const toward = direction === "row" ? "to right" : "to top";
  return {
    ...style,
    backgroundImage: parts.length ? `linear-gradient(${toward}, ${parts.join(", ")})` : "none",
  };
}

export const StrategyBar = memo(function StrategyBar({
  strategies,
  colors,
  direction = "row",
  className,
  style,
}: StrategyBarProps) {
  const gradient = strategyGradient(strategyShares(strategies), colors, direction);
  return <div className={cx(styles.bar, className)} style={{ ...style, ...gradient }} />;
});
