import { topPercentRange, NUM_OF_CLASSES, NUM_OF_COMBINATIONS } from "./cards";
import {
  ActionCode,
  BET_LIST_KEYS,
  MADE_HAND_KEYS,
  BetType,
  type Bet,
  type Equities,
  type IPostFlopStartingParameters,
  type MadeHands,
  type PlayerActionsNode,
  type StrategyEntry,
} from "./hostTypes";

const defaultBets = (): Bet[] => [{ value: 55, betType: BetType.PERCENT }];

/** The spot shown until the host's parameters arrive, in page units. */
export function defaultStartingParams(): IPostFlopStartingParameters {
  const lists = Object.fromEntries(BET_LIST_KEYS.map((key) => [key, defaultBets()]));
  return {
    startingPot: 25,
    effectiveStack: 50,
    rake: 0,
    rakeCap: 0,
    allInThreshold: 67,
    mergingThreshold: 10,
    maxNumberOfActions: 4,
    targetExploitability: 0.5,
    board: [52, 40, 34, 26, 44],
    oopRange: topPercentRange(0.45),
    ipRange: topPercentRange(0.65),
    oopFlopAllIn: true,
    oopTurnAllIn: true,
    oopRiverAllIn: true,
    ipFlopAllIn: true,
    ipTurnAllIn: true,
    ipRiverAllIn: true,
    ...(lists as Pick<IPostFlopStartingParameters, (typeof BET_LIST_KEYS)[number]>),
  };
}

const zeroEquities = (): Equities => ({ ev: 0, eq: 0, eqr: 0 });
const evenStrategies = (): StrategyEntry[] =>
  Array.from({ length: 4 }, () => ({ weight: 0.25, equities: zeroEquities() }));

/** The root shown before any tree exists and after every reset. */
export function placeholderRoot(): PlayerActionsNode {
  const hand = (isomorphicHand: number | null, canonicalHandIndex: number | null) => ({
    isomorphicHand,
    canonicalHandIndex,
    weight: 1,
    strategies: evenStrategies(),
    equities: zeroEquities(),
    active: true,
  });
  const madeHands = Object.fromEntries(
    MADE_HAND_KEYS.map((key) => [
      key,
      { weight: 0, combos: 0, strategies: evenStrategies(), equities: zeroEquities() },
    ]),
  ) as MadeHands;
  return {
    kind: 0,
    player: 0,
    playerString: "OOP",
    isomorphicRange: Array.from({ length: NUM_OF_CLASSES }, (_, c) => hand(c, null)),
    canonicalRange: Array.from({ length: NUM_OF_COMBINATIONS }, (_, i) => hand(null, i)),
    actions: [ActionCode.CHECK, ActionCode.BET, ActionCode.RAISE, ActionCode.ALL_IN].map(
      (action) => ({ action, bet: 0, combos: 0 }),
    ),
    strategies: evenStrategies(),
    equities: zeroEquities(),
    madeHands,
    combos: 0,
    stack: 500,
  };
}
