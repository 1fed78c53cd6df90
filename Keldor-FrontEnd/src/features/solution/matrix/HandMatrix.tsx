import { memo, useMemo, useRef, type CSSProperties } from "react";
import type { PlayerActionsNode } from "../../../app/hostTypes";
import { className } from "../../../app/cards";
import { GRID_CLASSES } from "../grid";
import { useElementSize } from "../hooks";
import { combinationsByClass, nodeActionColors } from "../nodes";
import { MatrixCell } from "./MatrixCell";
import { colourScale, type MatrixMode, type MatrixView } from "./modes";
import styles from "./HandMatrix.module.css";

export interface HandMatrixProps {
  node: PlayerActionsNode | undefined;
  mode: MatrixMode;
  view: MatrixView;
  gap: number;
  hovered: number;
  locked: number | null;
  /** Absent for a matrix that only shows (the other player's in the range compare). */
  onHover?: (hand: number) => void;
  onPress?: (hand: number) => void;
}

const NO_COMBOS: readonly never[] = [];
const NO_COLORS: readonly string[] = [];

// Class names scale with the cells, within what stays legible and what still fits.
function cellFont(width: number, height: number) {
  const size = Math.min(14, Math.max(8, Math.min(width * 0.0145, height * 0.021)));
  return { "--cell-font": `${size.toFixed(1)}px` } as CSSProperties;
}

function veilOf(hand: number, hovered: number, locked: number | null): number {
  if (locked !== null) return hand === locked ? 0 : 0.75;
  return hand === hovered ? 0.35 : 0;
}

/** The 13 × 13 hand-class grid of one player node; cells are memoised so a hover redraws two. */
export const HandMatrix = memo(function HandMatrix(props: HandMatrixProps) {
  const { node, mode, view, gap, hovered, locked, onHover, onPress } = props;
  const scale = useMemo(
    () => (node ? colourScale(mode, node.isomorphicRange) : undefined),
    [node, mode],
  );
  const combos = node ? combinationsByClass(node) : undefined;
  const colors = node ? nodeActionColors(node) : NO_COLORS;
  const box = useRef<HTMLDivElement>(null);
  const { width, height } = useElementSize(box);
  return (
    <div ref={box} className={styles.matrix} style={{ gap, ...cellFont(width, height) }}>
      {GRID_CLASSES.map((hand) => {
        const entry = node?.isomorphicRange[hand];
        return (
          <MatrixCell
            key={hand}
            hand={hand}
            name={className(hand)}
            entry={entry}
            combos={combos?.[hand] ?? NO_COMBOS}
            colors={colors}
            mode={mode}
            view={view}
            scale={scale}
            veil={entry?.active ? veilOf(hand, hovered, locked) : 0}
            onHover={onHover}
            onPress={onPress}
          />
        );
      })}
    </div>
  );
});
