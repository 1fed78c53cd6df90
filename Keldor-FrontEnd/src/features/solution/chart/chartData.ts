import type { GameNode } from "../../../app/hostTypes";
import { latestPlayerNodes } from "../nodes";
import type { ChartMode } from "../viewSlice";

export interface ChartPoint {
  hand: number;
  x: number;
  y: number;
}

export interface ChartLine {
  label: string;
  points: ChartPoint[];
  /** The line of the player acting at the active node: the one the pointer works on. */
  active: boolean;
}

const FIELD = { EV: "ev", EQ: "eq", EQR: "eqr" } as const;

/**
 * One line per player (out of position first) from that player's latest node at or before the
 * active one: its active classes by ascending value, spread evenly from 0 (weak) to 100 (strong).
 */
export function chartLines(
  nodes: readonly GameNode[],
  activeIdx: number,
  mode: ChartMode,
): ChartLine[] {
  const active = nodes[activeIdx];
  const activePlayer = active?.kind === 0 ? active.player : undefined;
  const { oop, ip } = latestPlayerNodes(nodes, activeIdx);
  return [oop, ip].flatMap((node) => {
    if (!node) return [];
    const values = node.isomorphicRange
      .filter((entry) => entry.active && entry.isomorphicHand !== null)
      .map((entry) => ({ hand: entry.isomorphicHand ?? 0, y: entry.equities[FIELD[mode]] ?? 0 }))
      .sort((a, b) => a.y - b.y);
    const n = values.length;
    // A single class has no spread; it sits in the middle.
    const points = values.map((v, i) => ({ ...v, x: n > 1 ? (i / (n - 1)) * 100 : 50 }));
    return [{ label: node.playerString, points, active: node.player === activePlayer }];
  });
}

/** Whole-number bounds of the y axis: floor of the lowest value to one above the ceiling of the highest. */
export function yRange(lines: readonly ChartLine[]): [number, number] {
  let lo = Infinity;
  let hi = -Infinity;
  for (const line of lines)
    for (const { y } of line.points) {
      lo = Math.min(lo, y);
      hi = Math.max(hi, y);
    }
  return lo > hi ? [0, 1] : [Math.floor(lo), Math.ceil(hi) + 1];
}

/** The lines as uPlot's aligned columns: the union of all x positions, gaps where a line has none. */
export function alignedColumns(lines: readonly ChartLine[]): [number[], ...(number | null)[][]] {
  const xs = [...new Set(lines.flatMap((line) => line.points.map((p) => p.x)))].sort(
    (a, b) => a - b,
  );
  const index = new Map(xs.map((x, i) => [x, i]));
  const columns = lines.map((line) => {
    const ys: (number | null)[] = xs.map(() => null);
    for (const p of line.points) ys[index.get(p.x) ?? 0] = p.y;
    return ys;
  });
  return [xs, ...columns];
}

/** The point of `line` nearest in x to `x`. */
export function nearestPoint(line: ChartLine, x: number): ChartPoint | undefined {
  let best: ChartPoint | undefined;
  for (const p of line.points) if (!best || Math.abs(p.x - x) < Math.abs(best.x - x)) best = p;
  return best;
}
