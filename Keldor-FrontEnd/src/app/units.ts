import { BET_LIST_KEYS, type Bet, type IPostFlopStartingParameters } from "./hostTypes";

// The page keeps rake, thresholds and bet sizes in whole percents; the host wants fractions.
const PERCENT_KEYS = ["rake", "allInThreshold", "mergingThreshold"] as const;

function convert(
  params: IPostFlopStartingParameters,
  scale: (value: number) => number,
): IPostFlopStartingParameters {
  const copy = structuredClone(params);
  for (const key of PERCENT_KEYS) copy[key] = scale(params[key]);
  for (const key of BET_LIST_KEYS)
    copy[key] = params[key].map((bet: Bet) => ({ ...bet, value: scale(bet.value) }));
  return copy;
}

/** Page units to host units. */
export const transformPostFlopStartingParams = (params: IPostFlopStartingParameters) =>
  convert(params, (value) => value / 100);

/** Host units to page units; percents are whole numbers, halves rounded up (0.555 gives 56). */
export const deTransformPostFlopStartingParams = (params: IPostFlopStartingParameters) =>
  // The product is rounded to 12 significant digits first so that 0.555 * 100 = 55.50000000000001
  // and 0.145 * 100 = 14.499999999999998 both land on the half they stand for.
  convert(params, (value) => Math.round(Number((value * 100).toPrecision(12))));
