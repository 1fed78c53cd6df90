import { describe, expect, test } from "vitest";
import { classCombos, COMBINATION_CLASS, NUM_OF_COMBINATIONS } from "../../app/cards";
import { numberOfText } from "./fieldText";
import { gigabytes } from "./MemoryIndicator";
import { paintClass, strokeMode, topPercentWeights } from "./rangePainting";
import { rangeText } from "./rangeText";

test.each([
  ["integer", "007", 7],
  ["integer", " 25 ", 25],
  ["integer", "25a", NaN],
  ["integer", "5-", NaN],
  ["decimal", "5.", 5],
  ["decimal", "0,25", 0.25],
  ["decimal", ",", NaN],
  ["decimal", "0.5.1", NaN],
  ["decimal", "1,5.2", NaN],
  ["decimal", "1e3", NaN],
  ["decimal", "0x10", NaN],
] as const)("a %s field reading %j stores %d", (kind, text, stored) => {
  expect(numberOfText(kind, text)).toBe(stored);
});

const rangeOf = (classes: number[]) => {
  const weights = Array<number>(NUM_OF_COMBINATIONS).fill(0);
  for (const c of classes) for (const i of classCombos(c)) weights[i] = 1;
  return weights;
};

describe("range text", () => {
  test.each([
    [[0, 1, 13, 91], "KK-AA, AKo, AKs"],
    [[12, 11, 10, 6], "22-44, 88"],
    [[91, 92, 93, 102, 168], "A2o, AJo-AKo, 32o"],
    [[], ""],
    [
      [...Array(169).keys()],
      "22-AA, A2o-AKo, K2o-KQo, Q2o-QJo, J2o-JTo, T2o-T9o, 92o-98o, 82o-87o, 72o-76o, 62o-65o, 52o-54o, 42o-43o, 32o, A2s-AKs, K2s-KQs, Q2s-QJs, J2s-JTs, T2s-T9s, 92s-98s, 82s-87s, 72s-76s, 62s-65s, 52s-54s, 42s-43s, 32s",
    ],
  ])("classes %j read %j", (classes, text) => {
    expect(rangeText(rangeOf(classes))).toBe(text);
  });

  test("one weighted combination puts its class in the text", () => {
    const weights = Array<number>(NUM_OF_COMBINATIONS).fill(0);
    weights[classCombos(13)[2] ?? 0] = 0.25;
    expect(rangeText(weights)).toBe("AKs");
  });
});

describe("range painting", () => {
  test("a stroke's mode comes from the pressed class's first combination", () => {
    const weights = rangeOf([0]);
    weights[classCombos(1)[0] ?? 0] = 0.5;
    expect([
      strokeMode(weights, 2, 1),
      strokeMode(weights, 0, 1),
      strokeMode(weights, 1, 1),
    ]).toEqual(["activate", "deactivate", "reweight"]);
    expect(paintClass(weights, 0, "deactivate", 1).every((w, i) => i >= 6 || w === 0)).toBe(true);
    expect(paintClass(weights, 1, "reweight", 0.3).slice(6, 12)).toEqual(Array(6).fill(0.3));
  });

  test.each([
    [0, 0.5, 86],
    [0, 1, 169],
    [0.5, 0.51, 4],
    [0.99, 1, 2],
  ])("top %d to %d covers %d classes", (lo, hi, classes) => {
    const weights = topPercentWeights(lo, hi, 0.5);
    const covered = new Set(weights.flatMap((w, i) => (w ? [COMBINATION_CLASS[i]] : [])));
    expect(covered.size).toBe(classes);
    expect(weights.every((w) => w === 0 || w === 0.5)).toBe(true);
  });
});

test.each([
  [0, "0"],
  [1.5 * 1024 ** 3, "1.5"],
  [16 * 1024 ** 3, "16"],
  [1234567890, "1.15"],
])("%d bytes show as %s GB", (bytes, text) => {
  expect(gigabytes(bytes)).toBe(text);
});
