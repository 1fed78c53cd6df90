import { describe, expect, test } from "vitest";
import {
  cellText,
  cellValue,
  colourScale,
  MatrixMode,
  scaleColour,
  type HandValues,
} from "./modes";

const hand = (weight: number, ev: number, eq: number, eqr: number): HandValues => ({
  weight,
  equities: { ev, eq, eqr },
});

describe("matrix modes", () => {
  const entry = hand(0.5, 12.34, 0.4567, 1.05);
  const classes = [entry, hand(1, -3, 0.2, 0.9), hand(1, 20, 0.8, 1.2)];
  test.each([
    [MatrixMode.STRATEGY, undefined, undefined, undefined],
    [MatrixMode.STRATEGY_EV, 12.34, "12", undefined],
    [MatrixMode.STRATEGY_EQ, 45.67, "46%", undefined],
    [MatrixMode.STRATEGY_EQR, 105, "110%", undefined],
    [MatrixMode.EV, 12.34, "12", [-3, 20]],
    [MatrixMode.EQ, 45.67, "46%", [0, 100]],
    [MatrixMode.EQR, 105, "110%", [90, 110]],
    [MatrixMode.RANGE, 50, "50%", undefined],
  ])("mode %d: value %s, text %s, scale %j", (mode, value, text, scale) => {
    const v = cellValue(mode, entry);
    expect(v === undefined ? v : Math.round(v * 100) / 100).toBe(value);
    expect(cellText(mode, entry)).toBe(text);
    expect(colourScale(mode, classes)).toEqual(scale);
  });

  test("values below 0.01, negative or unreadable count as 0", () => {
    expect(cellValue(MatrixMode.EV, hand(1, -7, 0, 0))).toBe(0);
    expect(cellText(MatrixMode.EV, hand(1, 0.009, 0, 0))).toBe("0");
    expect(cellValue(MatrixMode.RANGE, hand(0.00001, 0, 0, 0))).toBe(0);
    expect(cellValue(MatrixMode.EQ, { weight: 1, equities: { ev: 1, eq: null, eqr: 1 } })).toBe(0);
  });

  test("an EV scale of only negative values colours every cell as 0 clamped into it", () => {
    const negative = [hand(1, -8, 0, 0), hand(1, -2, 0, 0)];
    const scale = colourScale(MatrixMode.EV, negative);
    expect(scale).toEqual([-8, -2]);
    if (scale === undefined) return;
    const value = cellValue(MatrixMode.EV, hand(1, -8, 0, 0)) ?? Number.NaN;
    expect(value).toBe(0);
    expect(scaleColour(value, scale)).toBe("rgb(0, 200, 0)");
  });
});

describe("colour scale", () => {
  test.each([
    [100, "rgb(255, 200, 0)"],
    [110, "rgb(0, 200, 0)"],
    [150, "rgb(0, 200, 0)"],
    [105, "rgb(128, 200, 0)"],
    [90, "rgb(255, 0, 0)"],
    [40, "rgb(255, 0, 0)"],
    [95, "rgb(255, 100, 0)"],
  ])("EQR %d is %s", (value, colour) => {
    expect(scaleColour(value, [90, 110])).toBe(colour);
  });

  test("an empty scale takes the middle colour", () => {
    expect(scaleColour(5, [5, 5])).toBe("rgb(255, 200, 0)");
  });
});
