import { BET_LIST_KEYS, type Bet, type IPostFlopStartingParameters } from "./hostTypes";

// The page keeps rake and thresholds in percents (decimals: a 2.5 % rake is a real rake) and bet
// sizes in whole percents; the host wants fractions of both.
const PERCENT_KEYS = ["rake", "allInThreshold", "mergingThreshold"] as const;

function convert(
  params: IPostFlopStartingParameters,
  scale: (value: number) => number,
  scaleSize: (value: number) => number,
): IPostFlopStartingParameters {
  const copy = structuredClone(params);
  for (const key of PERCENT_KEYS) copy[key] = scale(params[key]);
  for (const key of BET_LIST_KEYS)
    copy[key] = params[key].map((bet: Bet) => ({ ...bet, value: scaleSize(bet.value) }));
  return copy;
}

const toFraction = (value: number) => value / 100;

// The product is rounded to 12 significant digits first so that 0.555 * 100 = 55.50000000000001
// and 0.145 * 100 = 14.499999999999998 stand for the numbers they were typed as.
const toPercent = (value: number) => Number((value * 100).toPrecision(12));

/** Page units to host units. */
export const transformPostFlopStartingParams = (params: IPostFlopStartingParameters) =>
  convert(params, toFraction, toFraction);

/** Host units to page units; sizes are whole percents, halves rounded up (0.555 gives 56). */
export const deTransformPostFlopStartingParams = (params: IPostFlopStartingParameters) =>
  convert(params, toPercent, (value) => Math.round(toPercent(value)));
