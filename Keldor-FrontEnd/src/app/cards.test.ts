import { expect, test } from "vitest";
import {
  className,
  classStart,
  COMBINATION_CLASS,
  HOLE_CARD_COMBINATIONS,
  PREFLOP_HAND_ORDER,
  topPercentRange,
  classAtCell,
} from "./cards";

test("combination order matches the engine's", () => {
  expect(HOLE_CARD_COMBINATIONS).toHaveLength(1326);
  expect([0, 1, 5, 78, 390, 1325].map((i) => HOLE_CARD_COMBINATIONS[i])).toEqual([
    [49, 52],
    [49, 51],
    [51, 50],
    [49, 45],
    [49, 46],
    [8, 3],
  ]);
  expect([0, 12, 13, 90, 91, 168].map(classStart)).toEqual([0, 72, 78, 386, 390, 1314]);
  expect(new Set(HOLE_CARD_COMBINATIONS.map(([a, b]) => a * 53 + b)).size).toBe(1326);
  expect([COMBINATION_CLASS[0], COMBINATION_CLASS[78], COMBINATION_CLASS[1325]]).toEqual([
    0, 13, 168,
  ]);
});

test("classes: names and grid cells", () => {
  expect([0, 12, 13, 90, 91, 168].map(className)).toEqual(["AA", "22", "AKs", "32s", "AKo", "32o"]);
  expect([classAtCell(0, 0), classAtCell(0, 1), classAtCell(1, 0), classAtCell(12, 11)]).toEqual([
    0, 13, 91, 168,
  ]);
});

test("the strength order is a permutation that starts and ends as the engine's", () => {
  expect(new Set(PREFLOP_HAND_ORDER).size).toBe(169);
  expect(Math.min(...PREFLOP_HAND_ORDER)).toBe(0);
  expect(PREFLOP_HAND_ORDER.slice(0, 10)).toEqual([0, 1, 13, 2, 91, 3, 14, 4, 92, 5]);
  expect(PREFLOP_HAND_ORDER.slice(-4)).toEqual([165, 162, 167, 168]);
});

test.each([
  [0.45, 77],
  [0.65, 110],
  [1 / 169, 1],
  [1, 169],
])("top %d of the classes covers %d classes", (p, classes) => {
  const weights = topPercentRange(p);
  const covered = new Set(weights.flatMap((w, i) => (w ? [COMBINATION_CLASS[i]] : [])));
  expect(covered.size).toBe(classes);
  expect(weights.every((w) => w === 0 || w === 1)).toBe(true);
});

test.each([0, -0.1, 1.0000001, NaN])("top %d is refused", (p) => {
  expect(() => topPercentRange(p)).toThrow("Percent must be between 0 and 1");
});
