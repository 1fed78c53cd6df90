import type { TFunction } from "i18next";
import { HOLE_CARD_COMBINATIONS, NUM_OF_COMBINATIONS } from "../../app/cards";
import type {
  Bet,
  BetListKey,
  IPostFlopStartingParameters,
  Player,
  Street,
} from "../../app/hostTypes";
import { STREETS } from "../../app/hostTypes";

/** Field titles that turn red when their value is invalid. */
export type MarkKey =
  | "startingPot"
  | "smallestStack"
  | "rake"
  | "rakeCap"
  | "allInThreshold"
  | "mergingThreshold"
  | "maxNumberOfActions"
  | "targetExploitability"
  | `${Player}Range`
  | BetListKey;
export type ValidityMarks = Record<MarkKey, boolean>;

type MessageKey =
  | "startingPot"
  | "effectiveStack"
  | "rake"
  | "rakeCap"
  | "allInThreshold"
  | "mergingThreshold"
  | "maxNumberOfActions"
  | "targetExploitability"
  | "board"
  | `${Player}.blockedRanges.${"unblocked" | "range"}`
  | `${Player}.${Lowercase<Street>}.${"bets" | "raises" | "allIn"}`;
export type ValidationMessage = `setUpMenu.validationErrors.${MessageKey}`;

const isNumber = (x: unknown): x is number => typeof x === "number" && Number.isFinite(x);
const isInteger = (x: unknown): x is number => Number.isInteger(x);
const isCard = (x: unknown) => isInteger(x) && x >= 1 && x <= 52;
const boardIsComplete = (board: unknown[]) =>
  board.length >= 3 && board.length <= 5 && board.every(isCard);

const validSizes = (list: Bet[]) =>
  list.every((bet) => isNumber(bet.value)) && list.some((bet) => bet.value > 0);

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
  mark?: MarkKey;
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
      return [
        {
          message: `${player}.${lower}.bets`,
          mark: bets,
          applies,
          passes: (p) => validSizes(p[bets]),
        },
        {
          message: `${player}.${lower}.raises`,
          mark: raises,
          applies,
          passes: (p) => validSizes(p[raises]),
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

/** Every rule of a spot, in the order their messages are listed. */
const RULES: Rule[] = [
  {
    message: "startingPot",
    mark: "startingPot",
    passes: (p) => isInteger(p.startingPot) && p.startingPot > 0,
  },
  {
    message: "effectiveStack",
    mark: "smallestStack",
    passes: (p) => isInteger(p.effectiveStack) && p.effectiveStack > 0,
  },
  {
    message: "rake",
    mark: "rake",
    passes: (p) => isNumber(p.rake) && p.rake >= 0 && p.rake <= 100,
  },
  { message: "rakeCap", mark: "rakeCap", passes: (p) => isInteger(p.rakeCap) && p.rakeCap >= 0 },
  {
    message: "allInThreshold",
    mark: "allInThreshold",
    passes: (p) => isNumber(p.allInThreshold) && p.allInThreshold >= 0,
  },
  {
    message: "mergingThreshold",
    mark: "mergingThreshold",
    passes: (p) => isNumber(p.mergingThreshold) && p.mergingThreshold >= 0,
  },
  {
    message: "maxNumberOfActions",
    mark: "maxNumberOfActions",
    passes: (p) => isInteger(p.maxNumberOfActions) && p.maxNumberOfActions >= 0,
  },
  {
    message: "targetExploitability",
    mark: "targetExploitability",
    passes: (p) => isNumber(p.targetExploitability) && p.targetExploitability >= 0,
  },
  { message: "board", passes: (p) => boardIsComplete(p.board) },
  ...playerRules("oop"),
  ...playerRules("ip"),
];

export const ALL_VALID: ValidityMarks = Object.fromEntries(
  RULES.flatMap((rule) => (rule.mark ? [[rule.mark, true]] : [])),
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
    if (rule.mark && !passes) marks[rule.mark] = false;
    if (!passes && (rule.applies?.(params) ?? true))
      messages.push(`setUpMenu.validationErrors.${rule.message}`);
  }
  return { marks, messages };
}

/** The one message that lists every problem. */
export const validationMessage = (t: TFunction, messages: ValidationMessage[]) =>
  `${t("setUpMenu.validationErrors.topMessage")}\n\n${messages.map((key) => `• ${t(key)}`).join("\n")}`;
