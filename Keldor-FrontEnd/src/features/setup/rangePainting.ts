import { classCombos, NUM_OF_CLASSES, PREFLOP_HAND_ORDER } from "../../app/cards";

export type StrokeMode = "activate" | "deactivate" | "reweight";

/** A stroke's mode comes from the weight of the pressed class's first combination. */
export function strokeMode(weights: readonly number[], handClass: number, w: number): StrokeMode {
  const first = weights[classCombos(handClass)[0] ?? 0] ?? 0;
  return first === 0 ? "activate" : first === w ? "deactivate" : "reweight";
}

/** Sets every combination of a class to 0 (deactivate) or to w. */
export function paintClass(
  weights: readonly number[],
  handClass: number,
  mode: StrokeMode,
  w: number,
): number[] {
  const next = [...weights];
  for (const i of classCombos(handClass)) next[i] = mode === "deactivate" ? 0 : w;
  return next;
}

/** The strength-order positions that a top-percent range [lo, hi] covers, both ends included. */
export function topPercentPositions(lo: number, hi: number): [number, number] {
  return [
    Math.max(0, Math.floor(NUM_OF_CLASSES * lo)),
    Math.min(NUM_OF_CLASSES - 1, Math.ceil(NUM_OF_CLASSES * hi)),
  ];
}

/** Weight w on the classes of a top-percent range, 0 elsewhere. */
export function topPercentWeights(lo: number, hi: number, w: number): number[] {
  const [first, last] = topPercentPositions(lo, hi);
  const weights = Array<number>(1326).fill(0);
  for (const c of PREFLOP_HAND_ORDER.slice(first, last + 1))
    for (const i of classCombos(c)) weights[i] = w;
  return weights;
}

/** The mean weight of a class's combinations. */
export function classWeight(weights: readonly number[], handClass: number): number {
  const combos = classCombos(handClass);
  return combos.reduce((sum, i) => sum + (weights[i] ?? 0), 0) / combos.length;
}
