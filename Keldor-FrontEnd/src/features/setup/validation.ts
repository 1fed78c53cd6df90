import type { i18n as I18n } from "i18next";
import { HOLE_CARD_COMBINATIONS, NUM_OF_COMBINATIONS } from "../../app/cards";
import type {
  Bet,
  BetListKey,
  IPostFlopStartingParameters,
  Player,
  Street,
} from "../../app/hostTypes";
import { STREETS } from "../../app/hostTypes";
import { problemsMessage } from "../../app/problemsMessage";

/**
 * The engine's amount limit: its game tree holds every chip amount as an unsigned 32-bit value,
 * and the largest amount of a spot is its final pot, the starting pot plus twice the smallest
 * stack.
 */
export const CHIP_LIMIT = 4_294_967_295;

/** The largest bet or raise size the host takes, in percent of the pot (a thousand pots). */
export const SIZE_LIMIT = 100_000;

/** Number fields whose message and red title share the field's name. */
type NumberField =
  | "startingPot"
  | "rake"
  | "rakeCap"
  | "allInThreshold"
  | "mergingThreshold"
  | "maxNumberOfActions"
  | "targetExploitability";

/** Field titles that turn red when their value is invalid. */
export type MarkKey = NumberField | "smallestStack" | `${Player}Range` | BetListKey;
export type ValidityMarks = Record<MarkKey, boolean>;

type MessageKey =
  | NumberField
  | "effectiveStack"
  | "chipLimit"
  | "rakeCapLimit"
  | "board"
  | `${Player}.blockedRanges.${"unblocked" | "range"}`
  | `${Player}.${Lowercase<Street>}.${"bets" | "betsLimit" | "raises" | "raisesLimit" | "allIn"}`;
export type ValidationMessage = `setUpMenu.validationErrors.${MessageKey}`;

const isNumber = (x: unknown): x is number => typeof x === "number" && Number.isFinite(x);
const isInteger = (x: unknown): x is number => Number.isInteger(x);
const isCard = (x: unknown) => isInteger(x) && x >= 1 && x <= 52;
const boardIsComplete = (board: unknown[]) =>
  board.length >= 3 && board.length <= 5 && board.every(isCard);

const validSizes = (list: Bet[]) =>
  list.every((bet) => isNumber(bet.value)) && list.some((bet) => bet.value > 0);

// A size that is no number is the other rule's to report.
const sizesWithinLimit = (list: Bet[]) => list.every((bet) => !(bet.value > SIZE_LIMIT));

const validRange = (range: unknown[]) =>
  range.length >= 1 &&
  range.length <= NUM_OF_COMBINATIONS &&
  range.every((w) => isNumber(w) && w >= 0 && w <= 1) &&
  range.some((w) => (w as number) > 0);

/** Some weighted combination holds no board card (always true while the board is incomplete). */
function rangeUnblocked(range: number[], board: number[]) {
  if (board.length < 3 || board.length > 5) return true;
  if (range.length !== NUM_OF_COMBINATIONS) return false;
  const onBoard = new Set(board);
  return range.some((w, i) => {
    const [a, b] = HOLE_CARD_COMBINATIONS[i] ?? [0, 0];
    return w > 0 && !onBoard.has(a) && !onBoard.has(b);
  });
}

interface Rule {
  message: MessageKey;
  mark?: MarkKey | MarkKey[];
  /** Markers skip this gate; messages only count when it holds. */
  applies?: (p: IPostFlopStartingParameters) => boolean;
  passes: (p: IPostFlopStartingParameters) => boolean;
}

const STREET_GATES: Record<Street, (p: IPostFlopStartingParameters) => boolean> = {
  Flop: (p) => p.board.length === 3,
  Turn: (p) => p.board.length <= 4,
  River: () => true,
};

function playerRules(player: Player): Rule[] {
  const range = `${player}Range` as const;
  return [
    {
      message: `${player}.blockedRanges.unblocked`,
      mark: range,
      passes: (p) => rangeUnblocked(p[range], p.board),
    },
    { message: `${player}.blockedRanges.range`, mark: range, passes: (p) => validRange(p[range]) },
    ...STREETS.flatMap((street): Rule[] => {
      const lower = street.toLowerCase() as Lowercase<Street>;
      const applies = STREET_GATES[street];
      const bets = `${player}${street}Bets` as const;
      const raises = `${player}${street}Raises` as const;
      const allIn = `${player}${street}AllIn` as const;
      // The host refuses an oversized list on any board, so the limits have no gate.
      return [
        {
          message: `${player}.${lower}.bets`,
          mark: bets,
          applies,
          passes: (p) => validSizes(p[bets]),
        },
        {
          message: `${player}.${lower}.betsLimit`,
          mark: bets,
          passes: (p) => sizesWithinLimit(p[bets]),
        },
        {
          message: `${player}.${lower}.raises`,
          mark: raises,
          applies,
          passes: (p) => validSizes(p[raises]),
        },
        {
          message: `${player}.${lower}.raisesLimit`,
          mark: raises,
          passes: (p) => sizesWithinLimit(p[raises]),
        },
        {
          message: `${player}.${lower}.allIn`,
          applies,
          passes: (p) => typeof p[allIn] === "boolean",
        },
      ];
    }),
  ];
}

const nonNegative = (x: number) => x >= 0;

/** A number field whose title turns red when it is not of its kind or out of bounds. */
const numberRule = (
  field: NumberField,
  kind: (x: unknown) => x is number,
  inBounds: (x: number) => boolean,
): Rule => ({ message: field, mark: field, passes: (p) => kind(p[field]) && inBounds(p[field]) });

/** Every rule of a spot, in the order their messages are listed. */
const RULES: Rule[] = [
  numberRule("startingPot", isInteger, (x) => x > 0),
  {
    message: "effectiveStack",
    mark: "smallestStack",
    passes: (p) => isInteger(p.effectiveStack) && p.effectiveStack > 0,
  },
  {
    // A pot or stack that is no whole number is its own rule's to report.
    message: "chipLimit",
    mark: ["startingPot", "smallestStack"],
    passes: (p) =>
      !(isInteger(p.startingPot) && isInteger(p.effectiveStack)) ||
      p.startingPot + 2 * p.effectiveStack <= CHIP_LIMIT,
  },
  numberRule("rake", isNumber, (x) => x >= 0 && x <= 100),
  numberRule("rakeCap", isInteger, nonNegative),
  {
    message: "rakeCapLimit",
    mark: "rakeCap",
    passes: (p) => !isInteger(p.rakeCap) || p.rakeCap <= CHIP_LIMIT,
  },
  numberRule("allInThreshold", isNumber, nonNegative),
  numberRule("mergingThreshold", isNumber, nonNegative),
  numberRule("maxNumberOfActions", isInteger, nonNegative),
  numberRule("targetExploitability", isNumber, nonNegative),
  { message: "board", passes: (p) => boardIsComplete(p.board) },
  ...playerRules("oop"),
  ...playerRules("ip"),
];

const marksOf = (rule: Rule): MarkKey[] => (rule.mark === undefined ? [] : [rule.mark].flat());

export const ALL_VALID: ValidityMarks = Object.fromEntries(
  RULES.flatMap((rule) => marksOf(rule).map((mark) => [mark, true])),
) as ValidityMarks;

export interface Validation {
  marks: ValidityMarks;
  /** Text keys of the failing rules, in order; empty when the spot may be sent. */
  messages: ValidationMessage[];
}

export function validateSpot(params: IPostFlopStartingParameters): Validation {
  const marks = { ...ALL_VALID };
  const messages: ValidationMessage[] = [];
  for (const rule of RULES) {
    const passes = rule.passes(params);
    if (!passes) for (const mark of marksOf(rule)) marks[mark] = false;
    if (!passes && (rule.applies?.(params) ?? true))
      messages.push(`setUpMenu.validationErrors.${rule.message}`);
  }
  return { marks, messages };
}

/** The one message that lists every problem, the limits written as the language writes numbers. */
export function validationMessage(i18n: I18n, messages: ValidationMessage[]) {
  // Western digits whatever the language: they are the digits the fields take.
  const format = new Intl.NumberFormat(i18n.resolvedLanguage ?? "en", { numberingSystem: "latn" });
  const limits = { chipLimit: format.format(CHIP_LIMIT), sizeLimit: format.format(SIZE_LIMIT) };
  return problemsMessage(
    i18n.t,
    messages.map((key) => i18n.t(key, limits)),
  );
}
