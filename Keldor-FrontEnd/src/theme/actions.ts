import { ActionCode } from "../app/hostTypes";
import { betColors, colors } from "./colors";
import { compact } from "./format";

/** The part of an action entry that labels and colours need. */
export interface ActionLike {
  action: number;
  bet: number;
}

const labelKeys = {
  [ActionCode.FOLD]: "actions.fold",
  [ActionCode.CHECK]: "actions.check",
  [ActionCode.CALL]: "actions.call",
  [ActionCode.BET]: "actions.bet",
  [ActionCode.SHORT_ALL_IN]: "actions.allIn",
  [ActionCode.RAISE]: "actions.raise",
  [ActionCode.ALL_IN]: "actions.allIn",
} as const;

export type ActionLabelKey = (typeof labelKeys)[keyof typeof labelKeys];

function isBetOrRaise(code: number): boolean {
  return code === ActionCode.BET || code === ActionCode.RAISE;
}

/** Text key of an action's name, or none for a code the page does not know. */
export function actionLabelKey(code: number): ActionLabelKey | undefined {
  return (labelKeys as Partial<Record<number, ActionLabelKey>>)[code];
}

/** "Bet 12" and "Raise 30" carry their amount in the given format; other actions only the name. */
export function actionLabel(
  entry: ActionLike,
  translate: (key: ActionLabelKey) => string,
  formatAmount: (value: number) => string = compact,
): string {
  const key = actionLabelKey(entry.action);
  if (key === undefined) return "";
  const name = translate(key);
  return isBetOrRaise(entry.action) ? `${name} ${formatAmount(entry.bet)}` : name;
}

/**
 * Colour of action `k` of a node: the j-th bet or raise of the list takes bet colour j, wrapping
 * after the fifth; a missing or unknown entry takes the background colour.
 */
export function actionColor(actions: readonly ActionLike[], k: number): string {
  const entry = actions[k];
  if (entry === undefined) return colors.background;
  switch (entry.action) {
    case ActionCode.FOLD:
      return colors.fold;
    case ActionCode.CHECK:
      return colors.check;
    case ActionCode.CALL:
      return colors.call;
    case ActionCode.SHORT_ALL_IN:
    case ActionCode.ALL_IN:
      return colors.allIn;
    case ActionCode.BET:
    case ActionCode.RAISE: {
      const j = actions.slice(0, k + 1).filter((a) => isBetOrRaise(a.action)).length;
      return betColors[(j - 1) % betColors.length] ?? colors.background;
    }
    default:
      return colors.background;
  }
}

/** The colours of a whole action list, in order. */
export function actionColors(actions: readonly ActionLike[]): string[] {
  return actions.map((_, k) => actionColor(actions, k));
}
