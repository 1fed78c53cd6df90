// Replies and event payloads are checked before use: the host is trusted to be well-behaved, but a
// malformed answer must leave the page as it was rather than corrupt the store.
import {
  BET_LIST_KEYS,
  type Bet,
  type IPostFlopStartingParameters,
  type IterationReport,
  type NodeView,
  type PlayerActionsNode,
} from "./hostTypes";

export const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

const isNumberList = (value: unknown): value is number[] =>
  Array.isArray(value) && value.every((x) => typeof x === "number");

const isBet = (value: unknown): value is Bet =>
  isObject(value) && typeof value.value === "number" && typeof value.betType === "number";

const SCALAR_KEYS = [
  "startingPot",
  "effectiveStack",
  "rake",
  "rakeCap",
  "allInThreshold",
  "mergingThreshold",
  "maxNumberOfActions",
  "targetExploitability",
] as const;
const FLAG_KEYS = [
  "oopFlopAllIn",
  "oopTurnAllIn",
  "oopRiverAllIn",
  "ipFlopAllIn",
  "ipTurnAllIn",
  "ipRiverAllIn",
] as const;

/** The reply to "get_starting_params", or null when it is not a full parameter set. */
export function readStartingParams(value: unknown): IPostFlopStartingParameters | null {
  if (!isObject(value)) return null;
  const ok =
    SCALAR_KEYS.every((key) => typeof value[key] === "number") &&
    FLAG_KEYS.every((key) => typeof value[key] === "boolean") &&
    isNumberList(value.board) &&
    isNumberList(value.oopRange) &&
    isNumberList(value.ipRange) &&
    BET_LIST_KEYS.every((key) => Array.isArray(value[key]) && value[key].every(isBet));
  return ok ? (value as unknown as IPostFlopStartingParameters) : null;
}

/** A byte count: a finite number not below 0. */
export const readBytes = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : null;

/**
 * The payload of "solver_iteration_complete"; absent numbers count as 0. An exploitability the
 * host sent as null (no number) stays none, NaN, so it is never shown as a figure.
 */
export function readIterationReport(value: unknown): Required<IterationReport> | null {
  if (!isObject(value)) return null;
  const num = (x: unknown) => (typeof x === "number" && Number.isFinite(x) ? x : 0);
  return {
    exploitability: value.exploitability === null ? NaN : num(value.exploitability),
    remainingTime: num(value.remainingTime),
  };
}

/**
 * The reply to "get_exploitability": the figure as the host gives it, the largest double for a
 * tree not measured yet included; anything else, the host's null among it, is no figure (NaN).
 */
export const readExploitability = (value: unknown): number =>
  typeof value === "number" && Number.isFinite(value) ? value : NaN;

function isPlayerActionsNode(value: unknown): value is PlayerActionsNode {
  return (
    isObject(value) &&
    typeof value.player === "number" &&
    Array.isArray(value.actions) &&
    Array.isArray(value.strategies) &&
    Array.isArray(value.isomorphicRange) &&
    Array.isArray(value.canonicalRange) &&
    isObject(value.equities) &&
    isObject(value.madeHands)
  );
}

const isNodeView = (value: unknown): value is NodeView =>
  isObject(value) &&
  (isPlayerActionsNode(value.playerAction) ||
    (isObject(value.chance) && value.chance.kind === 1) ||
    (isObject(value.terminal) && value.terminal.kind === 2));

/** The reply to "get_hands_from_node"; anything but a list of node views reads as empty. */
export const readNodeViews = (value: unknown): NodeView[] =>
  Array.isArray(value) && value.every(isNodeView) ? value : [];
