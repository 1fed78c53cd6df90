import {
  COMBINATION_CLASS,
  classOfOffsuit,
  classOfPair,
  classOfSuited,
  rankChar,
} from "../../app/cards";

/** Maximal runs of consecutive numbers in an ascending list. */
function runs(values: number[]): number[][] {
  const out: number[][] = [];
  for (const v of values) {
    const last = out.at(-1);
    if (last && last.at(-1) === v - 1) last.push(v);
    else out.push([v]);
  }
  return out;
}

const runText = (run: number[], name: (v: number) => string) =>
  run.length > 1 ? `${name(run[0] ?? 0)}-${name(run.at(-1) ?? 0)}` : name(run[0] ?? 0);

/**
 * The compact text of a range: its weighted classes as pairs from 22 up, then offsuit and then
 * suited classes grouped by high card from the ace down, consecutive classes joined with a hyphen
 * (22-55, A2o-A5o, KQs).
 */
export function rangeText(weights: readonly number[]): string {
  const inRange = new Set<number>();
  weights.forEach((w, i) => {
    if (w > 0) inRange.add(COMBINATION_CLASS[i] ?? -1);
  });
  const ranks = [...Array(13).keys()].map((i) => i + 1);
  const pairs = ranks.filter((r) => inRange.has(classOfPair(r)));
  const items = runs(pairs).map((run) => runText(run, (r) => rankChar(r).repeat(2)));
  for (const [classOf, suffix] of [
    [classOfOffsuit, "o"],
    [classOfSuited, "s"],
  ] as const) {
    for (let high = 13; high >= 2; high--) {
      const lows = ranks.filter((low) => low < high && inRange.has(classOf(high, low)));
      items.push(
        ...runs(lows).map((run) => runText(run, (low) => rankChar(high) + rankChar(low) + suffix)),
      );
    }
  }
  return items.join(", ");
}
