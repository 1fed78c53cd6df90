// The shapes the host sends and receives. Keys and their meaning are fixed by the host; the page
// reads them by name and never renames them.

export const BetType = { PERCENT: 0, MULTIPLIER: 1 } as const;
export type BetType = (typeof BetType)[keyof typeof BetType];

/** One size of a bet or raise list. `value` is a percent of the pot on the page, a fraction on the host. */
export interface Bet {
  value: number;
  betType: number;
}

/** The 29 starting parameters of a spot. */
export interface IPostFlopStartingParameters {
  startingPot: number;
  effectiveStack: number;
  rake: number;
  rakeCap: number;
  allInThreshold: number;
  mergingThreshold: number;
  maxNumberOfActions: number;
  targetExploitability: number;
  board: number[];
  oopRange: number[];
  oopFlopBets: Bet[];
  oopFlopRaises: Bet[];
  oopFlopAllIn: boolean;
  oopTurnBets: Bet[];
  oopTurnRaises: Bet[];
  oopTurnAllIn: boolean;
  oopRiverBets: Bet[];
  oopRiverRaises: Bet[];
  oopRiverAllIn: boolean;
  ipRange: number[];
  ipFlopBets: Bet[];
  ipFlopRaises: Bet[];
  ipFlopAllIn: boolean;
  ipTurnBets: Bet[];
  ipTurnRaises: Bet[];
  ipTurnAllIn: boolean;
  ipRiverBets: Bet[];
  ipRiverRaises: Bet[];
  ipRiverAllIn: boolean;
}

export type Player = "oop" | "ip";
export type Street = "Flop" | "Turn" | "River";
export const STREETS: readonly Street[] = ["Flop", "Turn", "River"];

export type BetListKey = `${Player}${Street}${"Bets" | "Raises"}`;
export type AllInKey = `${Player}${Street}AllIn`;
export type RangeKey = `${Player}Range`;

export const BET_LIST_KEYS: readonly BetListKey[] = (["oop", "ip"] as const).flatMap((player) =>
  STREETS.flatMap((street) => [`${player}${street}Bets`, `${player}${street}Raises`] as const),
);

export const ActionCode = {
  FOLD: 0,
  CHECK: 1,
  CALL: 2,
  BET: 3,
  SHORT_ALL_IN: 4,
  RAISE: 5,
  ALL_IN: 6,
} as const;
export type ActionCode = (typeof ActionCode)[keyof typeof ActionCode];

export const NodeKind = { PLAYER_ACTION: 0, CHANCE: 1, TERMINAL: 2 } as const;

/** Doubles the host could not write (NaN, infinity) arrive as null. */
export type HostNumber = number | null;

export interface Equities {
  ev: HostNumber;
  eq: HostNumber;
  eqr: HostNumber;
}

export interface StrategyEntry {
  weight: HostNumber;
  equities: Equities;
}

export interface HandEntry {
  /** Hand class 0..168 of a class entry; null on a combination entry. */
  isomorphicHand: number | null;
  /** Combination 0..1325 of a combination entry; null on a class entry. */
  canonicalHandIndex: number | null;
  weight: HostNumber;
  strategies: StrategyEntry[];
  equities: Equities;
  active: boolean;
}

export interface ActionEntry {
  action: ActionCode;
  bet: number;
  combos: HostNumber;
}

export interface MadeHandEntry {
  weight: HostNumber;
  combos: HostNumber;
  strategies: StrategyEntry[];
  equities: Equities;
}

/** The draw categories, which close the host's key order. */
export const DRAW_KEYS = [
  "flopOesd",
  "turnOesd",
  "flopGutShot",
  "turnGutShot",
  "flopDoubleGutShot",
  "turnDoubleGutShot",
  "flopFlushDraw",
  "turnFlushDraw",
  "ppFlopStraightDraw",
  "ppTurnStraightDraw",
  "ppFlopFlushDraw",
  "ppTurnFlushDraw",
] as const;

/** The 34 made-hand categories in the host's key order (category code = position). */
export const MADE_HAND_KEYS = [
  "royalFlush",
  "straightFlush",
  "fourOfAKind",
  "fullHouse",
  "flush",
  "nutFlush",
  "straight",
  "nutStraight",
  "middleStraight",
  "bottomStraight",
  "threeOfAKind",
  "set",
  "twoPair",
  "topTwoPair",
  "pair",
  "overPair",
  "topPair",
  "middlePair",
  "bottomPair",
  "underPair",
  "highCard",
  "aceHigh",
  ...DRAW_KEYS,
] as const;
export type MadeHandKey = (typeof MADE_HAND_KEYS)[number];
export type MadeHands = Record<MadeHandKey, MadeHandEntry>;

export interface PlayerActionsNode {
  kind: 0;
  player: number;
  playerString: string;
  isomorphicRange: HandEntry[];
  canonicalRange: HandEntry[];
  actions: ActionEntry[];
  strategies: StrategyEntry[];
  equities: Equities;
  madeHands: MadeHands;
  combos: HostNumber;
  /** Chips the acting player holds before acting here; the page fills it in (the host sends 0). */
  stack: number;
}

export interface ChanceView {
  kind: 1;
}

export interface TerminalNode {
  kind: 2;
}

/** One element of the reply to "get_hands_from_node". */
export type NodeView =
  { playerAction: PlayerActionsNode } | { chance: ChanceView } | { terminal: TerminalNode };

export type Round = "Turn" | "River";

/** A chance node of the node strip, with the pot and street the page works out. */
export interface ChanceNode extends ChanceView {
  pot: number;
  round: Round;
}

/** One entry of the node strip. */
export type GameNode = PlayerActionsNode | ChanceNode | TerminalNode;

export const isPlayerNode = (node: GameNode | undefined): node is PlayerActionsNode =>
  node?.kind === NodeKind.PLAYER_ACTION;
export const isChanceNode = (node: GameNode | undefined): node is ChanceNode =>
  node?.kind === NodeKind.CHANCE;

/** Payload of "solver_iteration_complete". */
export interface IterationReport {
  exploitability?: number;
  remainingTime?: number;
}

/** The engine's exploitability of a tree not measured yet, the largest double: at most the pot. */
export const NOT_MEASURED = Number.MAX_VALUE;

/** Codes of "error_callback" and of the page's own memory warning, with their text keys. */
export const ERROR_DIALOG_KEYS = [
  "treeBuildError",
  "treeSizeEstimationError",
  "handsRetrievalError",
  "playerActionsRetrievalError",
  "solvingError",
  "outOfMemoryError",
  "limitedMemoryWarning",
] as const;
export type ErrorDialogKey = (typeof ERROR_DIALOG_KEYS)[number];

export const ErrorCode = {
  TREE_BUILD_ERROR: 0,
  TREE_SIZE_ESTIMATION_ERROR: 1,
  NODE_HANDS_ERROR: 2,
  NODE_ACTIONS_ERROR: 3,
  POST_FLOP_SOLVE_ERROR: 4,
  OUT_OF_MEMORY_ERROR: 5,
  LIMITED_MEMORY_WARNING: 6,
} as const;
export type ErrorCode = (typeof ErrorCode)[keyof typeof ErrorCode];
