import type { HandEntry } from "../../../app/hostTypes";
import { compact1f, percentOf } from "../../../theme/format";
import { ratio } from "../ui/Bar";
import { MatrixMode } from "../matrix/modes";

/** The largest column count that divides n, fits 165 px squares into the width and leaves two rows. */
export function squareColumns(n: number, width: number): number {
  const limit = Math.min(Math.floor(width / 165), Math.floor(n / 2));
  for (let d = limit; d > 1; d--) if (n % d === 0) return d;
  return 1;
}

type Measure = "weight" | "ev" | "eq" | "eqr";

const MEASURES: Record<MatrixMode, Measure> = {
  0: "weight",
  1: "ev",
  2: "eq",
  3: "eqr",
  4: "ev",
  5: "eq",
  6: "eqr",
  7: "weight",
};

const LABELS: Record<Measure, string> = { weight: "%", ev: "EV", eq: "EQ", eqr: "EQR" };

/** What a pocket-hand square shows for the matrix mode: a label, a bar fill and the bar's text. */
export function squareMeasure(mode: MatrixMode, combo: HandEntry, maxEv: number) {
  const measure = MEASURES[mode];
  const label = LABELS[measure];
  if (measure === "ev") {
    const ev = combo.equities.ev;
    return { label, fill: ratio(ev, maxEv), text: compact1f(ev) };
  }
  const fraction = measure === "weight" ? (combo.weight ?? 0) : combo.equities[measure];
  return { label, fill: fraction ?? 0, text: percentOf(compact1f, fraction) };
}
