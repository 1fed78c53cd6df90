import { describe, expect, test } from "vitest";
import { ActionCode } from "../app/hostTypes";
import { actionColor, actionColors, actionLabel } from "./actions";
import { betColors, colors } from "./colors";

const { FOLD, CHECK, CALL, BET, SHORT_ALL_IN, RAISE, ALL_IN } = ActionCode;
const list = (...codes: number[]) => codes.map((action) => ({ action, bet: 0 }));

describe("action colours", () => {
  test("check, bets counted from 1, all-in", () => {
    expect(actionColors(list(CHECK, BET, BET, ALL_IN))).toEqual([
      colors.check,
      betColors[0],
      betColors[1],
      colors.allIn,
    ]);
  });

  test("the sixth bet or raise wraps to bet colour 1, the seventh to 2", () => {
    const actions = list(FOLD, CALL, BET, RAISE, RAISE, BET, RAISE, RAISE, RAISE, SHORT_ALL_IN);
    expect(actionColors(actions)).toEqual([
      colors.fold,
      colors.call,
      "#EC4759",
      "#ee596a",
      "#f06c7a",
      "#f27e8b",
      "#f4919b",
      "#EC4759",
      "#ee596a",
      colors.allIn,
    ]);
  });

  test("an empty list, a missing index or an unknown code give the background", () => {
    expect(actionColor([], 0)).toBe(colors.background);
    expect(actionColor(list(CHECK), 3)).toBe(colors.background);
    expect(actionColor(list(CHECK, 9), 1)).toBe(colors.background);
  });
});

test("labels carry the amount of bets and raises only", () => {
  const t = (key: string) => key.replace("actions.", "");
  expect(
    [
      { action: BET, bet: 12345 },
      { action: RAISE, bet: 30 },
      { action: CALL, bet: 30 },
      { action: SHORT_ALL_IN, bet: 170 },
      { action: 42, bet: 1 },
    ].map((a) => actionLabel(a, t)),
  ).toEqual(["bet 12K", "raise 30", "call", "allIn", ""]);
});
