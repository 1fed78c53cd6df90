import { expect, test } from "vitest";
import { className } from "../../app/cards";
import { GRID_CLASSES } from "./grid";

const at = (row: number, col: number) => GRID_CLASSES[row * 13 + col] ?? -1;
const range = (from: number, to: number) =>
  Array.from({ length: to - from + 1 }, (_, i) => from + i);

test("the grid holds pairs on the diagonal, suited row by row, offsuit column by column", () => {
  const diagonal = range(0, 12).map((r) => at(r, r));
  const suited = range(0, 12).flatMap((r) => range(r + 1, 12).map((c) => at(r, c)));
  const offsuit = range(0, 12).flatMap((c) => range(c + 1, 12).map((r) => at(r, c)));
  expect(diagonal).toEqual(range(0, 12));
  expect(suited).toEqual(range(13, 90));
  expect(offsuit).toEqual(range(91, 168));
});

test.each([
  [0, 0, "AA"],
  [12, 12, "22"],
  [0, 1, "AKs"],
  [1, 0, "AKo"],
  [0, 12, "A2s"],
  [11, 12, "32s"],
  [12, 11, "32o"],
  [4, 7, "T7s"],
  [7, 4, "T7o"],
])("cell (%d, %d) is %s", (row, col, name) => {
  expect(className(at(row, col))).toBe(name);
});
