import { expect, test } from "vitest";
import { defaultStartingParams } from "./defaults";
import { BET_LIST_KEYS } from "./hostTypes";
import { deTransformPostFlopStartingParams, transformPostFlopStartingParams } from "./units";

test("page units become fractions for the host and come back as whole percents", () => {
  const page = defaultStartingParams();
  const host = transformPostFlopStartingParams(page);
  expect(host).toMatchObject({ rake: 0, allInThreshold: 0.67, mergingThreshold: 0.1 });
  expect(BET_LIST_KEYS.map((key) => host[key][0]?.value)).toEqual(Array(12).fill(0.55));
  // Everything else crosses unconverted, and the page's copy is untouched.
  expect(host).toMatchObject({ startingPot: 25, effectiveStack: 50, targetExploitability: 0.5 });
  expect(host.board).toEqual(page.board);
  expect(page.allInThreshold).toBe(67);
  expect(deTransformPostFlopStartingParams(host)).toEqual(page);
});

test.each([
  [0.05, 5, 5],
  [0.025, 2.5, 3],
  [0.555, 55.5, 56],
  [0.145, 14.5, 15],
  [0.1, 10, 10],
  [0.004, 0.4, 0],
  [1.5, 150, 150],
])("a host fraction %d reads as a rake of %d percent and a size of %d", (fraction, rake, size) => {
  const params = {
    ...defaultStartingParams(),
    rake: fraction,
    mergingThreshold: fraction,
    ipRiverRaises: [{ value: fraction, betType: 1 }],
  };
  const page = deTransformPostFlopStartingParams(params);
  expect([page.rake, page.mergingThreshold]).toEqual([rake, rake]);
  expect(page.ipRiverRaises).toEqual([{ value: size, betType: 1 }]);
  expect(page.targetExploitability).toBe(0.5);
  // A rake typed in the menu reaches the host as the fraction it stands for.
  expect(transformPostFlopStartingParams(page).rake).toBe(fraction);
});
