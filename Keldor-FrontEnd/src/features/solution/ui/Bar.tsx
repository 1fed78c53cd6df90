import { memo } from "react";
import styles from "./Bar.module.css";

interface BarProps {
  /** Share of the width to fill; clamped to [0, 1], anything unreadable fills nothing. */
  fill: number;
  color: string;
  text?: string;
  width?: number | string;
  height: number;
  background?: string;
}

export function clampFill(fill: number): number {
  return fill > 0 ? Math.min(1, fill) : 0;
}

/** A ratio for bar fills that treats an empty or unreadable divisor as no fill at all. */
export function ratio(value: number | null, of: number | null): number {
  return value !== null && of !== null && Number.isFinite(of) && of !== 0 ? value / of : 0;
}

export const Bar = memo(function Bar({ fill, color, text, width, height, background }: BarProps) {
  return (
    <div className={styles.bar} style={{ width, height, background }}>
      <div
        className={styles.fill}
        style={{ background: color, transform: `scaleX(${clampFill(fill)})` }}
      />
      {text !== undefined && <div className={styles.text}>{text}</div>}
    </div>
  );
});
