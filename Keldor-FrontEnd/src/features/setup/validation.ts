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
import type { FieldKind } from "./fieldText";

/**
 * The engine's amount limit: its game tree holds every chip amount as an unsigned 32-bit value,
 * and the largest amount of a spot is its final pot, the starting pot plus twice the smallest
 * stack.
 */
export const CHIP_LIMIT = 4_294_967_295;

/** The largest bet or raise size the host takes, in percent of the pot (a thousand pots). */
export const SIZE_LIMIT = 100_000;

/** The fields that take a whole number, named by their parameters. */
const WHOLE_NUMBER_FIELDS = [
  "startingPot",
  "effectiveStack",
  "rakeCap",
  "maxNumberOfActions",
] as const;
type WholeNumberField = (typeof WHOLE_NUMBER_FIELDS)[number];
/** The fields that take a decimal. */
type DecimalField = "rake" | "allInThreshold" | "mergingThreshold" | "targetExploitability";
export type NumberField = WholeNumberField | DecimalField;

const isWholeNumberField = (field: NumberField): field is WholeNumberField =>
  (WHOLE_NUMBER_FIELDS as readonly NumberField[]).includes(field);

/** What a field's text must be, for the field to read it and validation to hold it to. */
export const fieldKind = (field: NumberField): FieldKind =>
  isWholeNumberField(field) ? "integer" : "decimal";

/** Field titles that turn red when their value is invalid. */
export type MarkKey =
  Exclude<NumberField, "effectiveStack"> | "smallestStack" | `${Player}Range` | BetListKey;
export type ValidityMarks = Record<MarkKey, boolean>;

/** The fields without a limit of their own: only a number too large to hold is refused. */
type UnlimitedField =
  "maxNumberOfActions" | "allInThreshold" | "mergingThreshold" | "targetExploitability";

type ListMessage = "bets" | "betSizes" | "betsLimit" | "raises" | "raiseSizes" | "raisesLimit";
type MessageKey =
  | NumberField
  | `wholeNumber.${WholeNumberField}`
  | `number.${DecimalField}`
  | `tooLarge.${UnlimitedField}`
  | "chipLimit"
  | "rakeCapLimit"
  | "board"
  | "rangesNeverMeet"
  | `${Player}.blockedRanges.${"unblocked" | "range"}`
  | `${Player}.${Lowercase<Street>}.${ListMessage | "allIn"}`;
export type ValidationMessage = `setUpMenu.validationErrors.${MessageKey}`;

// A field holds infinity only for a well-formed number of more digits than a double holds: a
// number of its kind past every limit, for the limit rules to refuse.
const isNumber = (x: unknown): x is number => typeof x === "number" && !Number.isNaN(x);
const isInteger = (x: unknown): x is number =>
  Number.isInteger(x) || (isNumber(x) && !Number.isFinite(x));
const isCard = (x: unknown) => isInteger(x) && x >= 1 && x <= 52;
const boardIsComplete = (board: unknown[]) =>
  board.length >= 3 && board.length <= 5 && board.every(isCard);

/** A size the host can read: a whole percent of the pot, never below 0. */
const isSize = (bet: Bet) => isInteger(bet.value) && bet.value >= 0;

// A list holding an entry that is no size is the size rule's to report: the rules about the
// list's numbers would only name another reason.
const sizesRead = (list: Bet[]) => list.every(isSize);
const validSizes = (list: Bet[]) => !sizesRead(list) || list.some((bet) => bet.value > 0);
const sizesWithinLimit = (list: Bet[]) =>
  !sizesRead(list) || list.every((bet) => bet.value <= SIZE_LIMIT);

const validRange = (range: unknown[]) =>
  range.length >= 1 &&
  range.length <= NUM_OF_COMBINATIONS &&
  range.every((w) => isNumber(w) && w >= 0 && w <= 1) &&
  range.some((w) => (w as number) > 0);

/** The engine leaves out of a range every combination of a smaller weight. */
const MIN_RANGE_WEIGHT = 0.01;

type Hand = readonly [number, number];
const apart = ([a, b]: Hand, [c, d]: Hand) => a !== c && a !== d && b !== c && b !== d;

/** The combinations of a range the engine deals, as their two cards. */
function dealtHands(range: number[], board: number[]) {
  const onBoard = new Set(board);
  return HOLE_CARD_COMBINATIONS.filter(
    ([a, b], i) => (range[i] ?? 0) >= MIN_RANGE_WEIGHT && !onBoard.has(a) && !onBoard.has(b),
  );
}

/**
 * Some hand of one range and some hand of the other can be dealt together: they share no card
 * with each other or with the board. Without such a pair the spot holds no game to train. A
 * range that breaks a rule of its own is that rule's to report.
 */
function rangesMeet(p: IPostFlopStartingParameters) {
  const ranges = [p.oopRange, p.ipRange];
  if (!ranges.every((r) => validRange(r) && rangeUnblocked(r, p.board))) return true;
  if (!boardIsComplete(p.board)) return true;
  const ip = dealtHands(p.ipRange, p.board);
  return dealtHands(p.oopRange, p.board).some((hand) => ip.some((other) => apart(hand, other)));
}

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
      // The host refuses a list with an oversized or unreadable size on any board, so the size
      // and limit rules have no gate.
      return [
        { message: `${player}.${lower}.betSizes`, mark: bets, passes: (p) => sizesRead(p[bets]) },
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
          message: `${player}.${lower}.raiseSizes`,
          mark: raises,
          passes: (p) => sizesRead(p[raises]),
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

/**
 * A number field's two rules: its text must be a number of the field's kind, and only then is the
 * number held to the field's bounds, so a text that is no number is never refused for a bound.
 * The field's limit has a rule of its own.
 */
function numberRules(
  field: NumberField,
  inBounds: (x: number) => boolean,
  mark: MarkKey = field as MarkKey,
): Rule[] {
  const ofKind = isWholeNumberField(field) ? isInteger : isNumber;
  return [
    {
      message: isWholeNumberField(field) ? `wholeNumber.${field}` : `number.${field}`,
      mark,
      passes: (p) => ofKind(p[field]),
    },
    { message: field, mark, passes: (p) => !ofKind(p[field]) || inBounds(p[field]) },
  ];
}

/** The largest number each field without a limit holds: whole numbers exactly, decimals at all. */
const MAX_HELD: Record<UnlimitedField, number> = {
  maxNumberOfActions: Number.MAX_SAFE_INTEGER,
  allInThreshold: Number.MAX_VALUE,
  mergingThreshold: Number.MAX_VALUE,
  targetExploitability: Number.MAX_VALUE,
};

/** A field without a limit of its own still takes no number too large to hold. */
const holdable = (field: UnlimitedField): Rule => ({
  message: `tooLarge.${field}`,
  mark: field,
  passes: (p) => !isNumber(p[field]) || p[field] <= MAX_HELD[field],
});

/** Every rule of a spot, in the order their messages are listed. */
const RULES: Rule[] = [
  ...numberRules("startingPot", (x) => x > 0),
  ...numberRules("effectiveStack", (x) => x > 0, "smallestStack"),
  {
    // A pot or stack that is no whole number is its own rule's to report.
    message: "chipLimit",
    mark: ["startingPot", "smallestStack"],
    passes: (p) =>
      !(isInteger(p.startingPot) && isInteger(p.effectiveStack)) ||
      p.startingPot + 2 * p.effectiveStack <= CHIP_LIMIT,
  },
  ...numberRules("rake", (x) => x >= 0 && x <= 100),
  ...numberRules("rakeCap", nonNegative),
  {
    message: "rakeCapLimit",
    mark: "rakeCap",
    passes: (p) => !isInteger(p.rakeCap) || p.rakeCap <= CHIP_LIMIT,
  },
  ...numberRules("allInThreshold", nonNegative),
  holdable("allInThreshold"),
  ...numberRules("mergingThreshold", nonNegative),
  holdable("mergingThreshold"),
  ...numberRules("maxNumberOfActions", nonNegative),
  holdable("maxNumberOfActions"),
  ...numberRules("targetExploitability", nonNegative),
  holdable("targetExploitability"),
  { message: "board", passes: (p) => boardIsComplete(p.board) },
  ...playerRules("oop"),
  ...playerRules("ip"),
  { message: "rangesNeverMeet", mark: ["oopRange", "ipRange"], passes: rangesMeet },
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
