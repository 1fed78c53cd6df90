import { memo } from "react";
import type { HandEntry } from "../../../app/hostTypes";
import { StrategyBar } from "../ui/StrategyBar";
import { cx } from "../ui/cx";
import { cellText, cellValue, MatrixMode, MatrixView, scaleColour, showsStrategy } from "./modes";
import styles from "./MatrixCell.module.css";

export interface MatrixCellProps {
  hand: number;
  name: string;
  entry: HandEntry | undefined;
  /** The class's combination entries, for the per-combination view. */
  combos: readonly HandEntry[];
  colors: readonly string[];
  mode: MatrixMode;
  view: MatrixView;
  scale: readonly [number, number] | undefined;
  /** Opacity of the dimming veil, 0 for none. */
  veil: number;
  onHover?: (hand: number) => void;
  onPress?: (hand: number) => void;
}

function StrategyFill({
  entry,
  combos,
  colors,
  view,
}: Pick<MatrixCellProps, "combos" | "colors" | "view"> & { entry: HandEntry }) {
  if (view === MatrixView.CANONICAL) {
    return (
      <div className={styles.columns}>
        {combos
          .filter((combo) => combo.active)
          .map((combo, i) => (
            <StrategyBar key={i} strategies={combo.strategies} colors={colors} direction="column" />
          ))}
      </div>
    );
  }
  if (view === MatrixView.WEIGHTED) {
    const weight = entry.weight ?? 0;
    return (
      <StrategyBar
        strategies={entry.strategies}
        colors={colors}
        className={cx(styles.weighted, weight >= 0.98 && styles.roundTop)}
        style={{ height: `${Math.min(1, Math.max(0, weight)) * 100}%` }}
      />
    );
  }
  return <StrategyBar strategies={entry.strategies} colors={colors} className={styles.layer} />;
}

export const MatrixCell = memo(function MatrixCell(props: MatrixCellProps) {
  const { hand, name, entry, mode, scale, veil, onHover, onPress } = props;
  if (!entry?.active) {
    return (
      <div className={cx(styles.cell, styles.inactive)}>
        <span className={styles.name}>{name}</span>
      </div>
    );
  }
  const value = cellValue(mode, entry);
  const background =
    scale !== undefined && value !== undefined ? scaleColour(value, scale) : undefined;
  return (
    <div
      className={cx(styles.cell, onHover && styles.interactive)}
      style={{ background }}
      onMouseEnter={
        onHover &&
        (() => {
          onHover(hand);
        })
      }
      onClick={
        onPress &&
        (() => {
          onPress(hand);
        })
      }
    >
      {showsStrategy(mode) && (
        <StrategyFill entry={entry} combos={props.combos} colors={props.colors} view={props.view} />
      )}
      {mode === MatrixMode.RANGE && (
        <div className={styles.rangeFill} style={{ height: `${Math.min(100, value ?? 0)}%` }} />
      )}
      {veil > 0 && <div className={styles.veil} style={{ opacity: veil }} />}
      <span className={styles.name}>{name}</span>
      {value !== undefined && <span className={styles.value}>{cellText(mode, entry)}</span>}
    </div>
  );
});
