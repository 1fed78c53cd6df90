import { describe, expect, test } from "vitest";
import { classCombos, HOLE_CARD_COMBINATIONS } from "../../app/cards";
import { defaultStartingParams } from "../../app/defaults";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { CHIP_LIMIT, SIZE_LIMIT, validateSpot } from "./validation";

const E = "setUpMenu.validationErrors.";

/** A range holding only AcAh, AhAs and AhAd, all blocked by the default board's Ah. */
const blockedByAh = () => {
  const range = Array<number>(1326).fill(0);
  range[0] = range[3] = range[4] = 1;
  return range;
};

/** A range of the given combinations, the first at `weight`, the rest at 1. */
const only = (first: number, weight = 1, ...rest: number[]) => {
  const range = Array<number>(1326).fill(0);
  range[first] = weight;
  for (const i of rest) range[i] = 1;
  return range;
};
const comboOf = (a: number, b: number) =>
  HOLE_CARD_COMBINATIONS.findIndex((hand) => hand.includes(a) && hand.includes(b));
// Cards: Ac 49, Ad 50, As 51, Kc 45, Kd 46.
const AC_AD = comboOf(49, 50);
const AC_AS = comboOf(49, 51);
const KC_KD = comboOf(45, 46);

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
  // A number of the wrong kind gets the kind's message, never a bound's.
  ["a fractional pot", { startingPot: 2.5 }, ["wholeNumber.startingPot"], ["startingPot"]],
  // A field holds infinity for a number of more digits than a double holds: past every limit.
  [
    "an infinite stack and rake",
    { effectiveStack: Infinity, rake: Infinity },
    ["chipLimit", "rake"],
    ["startingPot", "smallestStack", "rake"],
  ],
  [
    "infinite actions and thresholds",
    { maxNumberOfActions: Infinity, mergingThreshold: Infinity, targetExploitability: Infinity },
    ["tooLarge.mergingThreshold", "tooLarge.maxNumberOfActions", "tooLarge.targetExploitability"],
    ["mergingThreshold", "maxNumberOfActions", "targetExploitability"],
  ],
  [
    "actions past the whole numbers a double holds exactly, a negative infinite threshold",
    { maxNumberOfActions: 2 ** 53, allInThreshold: -Infinity },
    ["allInThreshold", "tooLarge.maxNumberOfActions"],
    ["allInThreshold", "maxNumberOfActions"],
  ],
  ["the most actions held exactly", { maxNumberOfActions: 2 ** 53 - 1 }, [], []],
  [
    "negative thresholds and actions",
    { rakeCap: -1, allInThreshold: -1, mergingThreshold: -1, maxNumberOfActions: -1 },
    ["rakeCap", "allInThreshold", "mergingThreshold", "maxNumberOfActions"],
    ["rakeCap", "allInThreshold", "mergingThreshold", "maxNumberOfActions"],
  ],
  ["a decimal rake", { rake: 2.5 }, [], []],
  // The final pot, pot plus both stacks, is the largest amount the engine's tree holds.
  [
    "pot and stacks at the chip limit",
    { startingPot: 1, effectiveStack: (CHIP_LIMIT - 1) / 2, rakeCap: CHIP_LIMIT },
    [],
    [],
  ],
  [
    "one chip more in the pot",
    { startingPot: 2, effectiveStack: (CHIP_LIMIT - 1) / 2 },
    ["chipLimit"],
    ["startingPot", "smallestStack"],
  ],
  [
    "one chip more in each stack",
    { startingPot: 1, effectiveStack: (CHIP_LIMIT + 1) / 2 },
    ["chipLimit"],
    ["startingPot", "smallestStack"],
  ],
  ["a pot of 2^53", { startingPot: 2 ** 53 }, ["chipLimit"], ["startingPot", "smallestStack"]],
  ["a stack of 2^53", { effectiveStack: 2 ** 53 }, ["chipLimit"], ["startingPot", "smallestStack"]],
  ["a rake cap one chip over", { rakeCap: CHIP_LIMIT + 1 }, ["rakeCapLimit"], ["rakeCap"]],
  // A field whose text is no number holds NaN: its kind's message only.
  ["a pot typed as no number", { startingPot: NaN }, ["wholeNumber.startingPot"], ["startingPot"]],
  [
    "sizes at the host's limit, and one over in a list the board does not use",
    {
      board: [52, 40, 34, 26],
      oopTurnBets: [{ value: SIZE_LIMIT, betType: 0 }],
      ipFlopRaises: [{ value: SIZE_LIMIT + 1, betType: 0 }],
    },
    ["ip.flop.raisesLimit"],
    ["ipFlopRaises"],
  ],
  [
    "a NaN exploitability",
    { targetExploitability: NaN },
    ["number.targetExploitability"],
    ["targetExploitability"],
  ],
  // Sizes the host cannot read are refused on any board, and alone: a list holding one is not
  // also refused for its count or its limit.
  [
    "unreadable sizes beside valid and oversized ones, on a turn board",
    {
      board: [52, 40, 34, 26],
      oopFlopBets: [{ value: NaN, betType: 0 }],
      oopTurnRaises: [
        { value: 2.5, betType: 0 },
        { value: SIZE_LIMIT + 1, betType: 0 },
      ],
      ipRiverBets: [
        { value: -5, betType: 0 },
        { value: 50, betType: 0 },
      ],
    },
    ["oop.flop.betSizes", "oop.turn.raiseSizes", "ip.river.betSizes"],
    ["oopFlopBets", "oopTurnRaises", "ipRiverBets"],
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
  // The ranges must hold a pair of hands, each of the engine's cut-off weight, sharing no card.
  ["AcAd against KcKd", { board: [1, 6, 11], oopRange: only(AC_AD), ipRange: only(KC_KD) }, [], []],
  [
    "AcAd against AcAd",
    { board: [1, 6, 11], oopRange: only(AC_AD), ipRange: only(AC_AD) },
    ["rangesNeverMeet"],
    ["oopRange", "ipRange"],
  ],
  [
    "AcAd against KcKd below the cut-off",
    { board: [1, 6, 11], oopRange: only(AC_AD), ipRange: only(KC_KD, 0.009) },
    ["rangesNeverMeet"],
    ["oopRange", "ipRange"],
  ],
  [
    "AcAd against KcKd at the cut-off, beside AcAs",
    { board: [1, 6, 11], oopRange: only(AC_AD), ipRange: only(KC_KD, 0.01, AC_AS) },
    [],
    [],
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
