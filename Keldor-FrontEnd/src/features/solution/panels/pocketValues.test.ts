import { expect, test } from "vitest";
import type { HandEntry } from "../../../app/hostTypes";
import { MatrixMode } from "../matrix/modes";
import { squareColumns, squareMeasure } from "./pocketValues";

test.each([
  [12, 700, 4],
  [6, 700, 3],
  [4, 700, 2],
  [12, 900, 4],
  [12, 1200, 6],
  [12, 300, 1],
  [4, 200, 1],
])("%d combinations in %d px: %d columns", (n, width, columns) => {
  expect(squareColumns(n, width)).toBe(columns);
});

test("squares show the mode's measure; EV bars divide by the node's highest EV", () => {
  const combo: HandEntry = {
    isomorphicHand: null,
    canonicalHandIndex: 0,
    weight: 0.5,
    strategies: [],
    equities: { ev: 6, eq: 0.25, eqr: 1.2 },
    active: true,
  };
  expect(
    [MatrixMode.STRATEGY, MatrixMode.EV, MatrixMode.STRATEGY_EQ, MatrixMode.EQR].map((mode) =>
      squareMeasure(mode, combo, 12),
    ),
  ).toEqual([
    { label: "%", fill: 0.5, text: "50%" },
    { label: "EV", fill: 0.5, text: "6" },
    { label: "EQ", fill: 0.25, text: "25%" },
    { label: "EQR", fill: 1.2, text: "120%" },
  ]);
  expect(squareMeasure(MatrixMode.EV, combo, 0).fill).toBe(0);
});
