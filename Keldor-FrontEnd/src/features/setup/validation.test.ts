import { describe, expect, test } from "vitest";
import { classCombos } from "../../app/cards";
import { defaultStartingParams } from "../../app/defaults";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { validateSpot } from "./validation";

const E = "setUpMenu.validationErrors.";

/** A range holding only AcAh, AhAs and AhAd, all blocked by the default board's Ah. */
const blockedByAh = () => {
  const range = Array<number>(1326).fill(0);
  range[0] = range[3] = range[4] = 1;
  return range;
};

const cases: [string, Partial<IPostFlopStartingParameters>, string[], string[]][] = [
  // name, changes, messages (without prefix), red titles
  ["the defaults", {}, [], []],
  ["rake 100", { rake: 100 }, [], []],
  ["rake 101", { rake: 101 }, ["rake"], ["rake"]],
  ["target exploitability 0", { targetExploitability: 0 }, [], []],
  [
    "zero pot and stack",
    { startingPot: 0, effectiveStack: 0 },
    ["startingPot", "effectiveStack"],
    ["startingPot", "smallestStack"],
  ],
  ["a fractional pot", { startingPot: 2.5 }, ["startingPot"], ["startingPot"]],
  [
    "negative thresholds and actions",
    { rakeCap: -1, allInThreshold: -1, mergingThreshold: -1, maxNumberOfActions: -1 },
    ["rakeCap", "allInThreshold", "mergingThreshold", "maxNumberOfActions"],
    ["rakeCap", "allInThreshold", "mergingThreshold", "maxNumberOfActions"],
  ],
  [
    "a NaN exploitability",
    { targetExploitability: NaN },
    ["targetExploitability"],
    ["targetExploitability"],
  ],
  [
    "a turn board with an empty flop bet list",
    { board: [52, 40, 34, 26], oopFlopBets: [] },
    [],
    ["oopFlopBets"],
  ],
  [
    "a flop board with an empty flop bet list",
    { board: [52, 40, 34], oopFlopBets: [{ value: 0, betType: 0 }] },
    ["oop.flop.bets"],
    ["oopFlopBets"],
  ],
  [
    "a two-card board: board message, turn and river rules still apply",
    { board: [52, 40], oopRange: blockedByAh(), ipTurnRaises: [], ipFlopBets: [] },
    ["board", "ip.turn.raises"],
    ["ipFlopBets", "ipTurnRaises"],
  ],
  ["a card value out of range", { board: [52, 40, 53] }, ["board"], []],
  [
    "a range blocked by the board",
    { oopRange: blockedByAh() },
    ["oop.blockedRanges.unblocked"],
    ["oopRange"],
  ],
  [
    "an empty in-position range",
    { ipRange: Array<number>(1326).fill(0) },
    ["ip.blockedRanges.unblocked", "ip.blockedRanges.range"],
    ["ipRange"],
  ],
  [
    "a weight above 1",
    { ipRange: defaultStartingParams().ipRange.map((w, i) => (i === 0 ? 1.5 : w)) },
    ["ip.blockedRanges.range"],
    ["ipRange"],
  ],
  [
    "empty river lists on a river board",
    { oopRiverBets: [], ipRiverRaises: [{ value: 0, betType: 0 }] },
    ["oop.river.bets", "ip.river.raises"],
    ["oopRiverBets", "ipRiverRaises"],
  ],
];

describe("set-up validation", () => {
  test.each(cases)("%s", (_, changes, messages, red) => {
    const { marks, messages: got } = validateSpot({ ...defaultStartingParams(), ...changes });
    expect(got).toEqual(messages.map((m) => E + m));
    expect(Object.entries(marks).flatMap(([key, ok]) => (ok ? [] : [key]))).toEqual(red);
  });

  test("an all-in flag that is not a boolean is reported on the streets that count", () => {
    const params = { ...defaultStartingParams(), board: [52, 40, 34, 26] };
    (params as unknown as Record<string, unknown>).oopFlopAllIn = "yes";
    (params as unknown as Record<string, unknown>).oopTurnAllIn = null;
    expect(validateSpot(params).messages).toEqual([`${E}oop.turn.allIn`]);
  });

  test("a range whose only free hand is one unblocked combination passes", () => {
    const range = blockedByAh();
    range[classCombos(12)[0] ?? 0] = 0.1;
    expect(validateSpot({ ...defaultStartingParams(), oopRange: range }).messages).toEqual([]);
  });
});
