import { expect, test } from "vitest";
import { BrowserController } from "./BrowserController";
import type { Controller } from "./controller";
import { defaultStartingParams } from "./defaults";
import {
  isomorphicHandClicked,
  resetSolver,
  selectFocusedIsomorphicHand,
  setActiveGameNodeIdx,
  setGameNodes,
} from "./solverSlice";
import { makeStore } from "./store";
import { playerView } from "./testing/nodeViews";
import { toGameNodes } from "./nodeStrip";

test("node selection stays inside the strip and clears the lock; a reset keeps it", () => {
  const store = makeStore();
  const solver = () => store.getState().solver;
  const nodes = toGameNodes([playerView(0), playerView(1)], [], defaultStartingParams());
  store.dispatch(setGameNodes(nodes));
  store.dispatch(isomorphicHandClicked(5));
  expect(selectFocusedIsomorphicHand(store.getState())).toBe(5);
  for (const i of [-1, 2, 0.5]) store.dispatch(setActiveGameNodeIdx(i));
  expect([solver().activeGameNodeIdx, solver().lockedIsomorphicHand]).toEqual([0, 5]);
  store.dispatch(setActiveGameNodeIdx(1));
  expect([solver().activeGameNodeIdx, solver().lockedIsomorphicHand]).toEqual([1, null]);

  store.dispatch(isomorphicHandClicked(7));
  store.dispatch(isomorphicHandClicked(7));
  expect(solver().lockedIsomorphicHand).toBeNull();
  store.dispatch(isomorphicHandClicked(7));
  store.dispatch(resetSolver());
  expect(solver()).toMatchObject({ activeGameNodeIdx: 0, lockedIsomorphicHand: 7 });
  expect(solver().gameNodes).toHaveLength(1);
  expect(selectFocusedIsomorphicHand(store.getState())).toBe(7);
});

test("outside the shell the page completes its first run and builds nothing", async () => {
  const store = makeStore();
  const controller: Controller = new BrowserController(store);
  controller.start();
  expect(store.getState().solver.solvingMetadata.firstRunComplete).toBe(true);
  expect(await controller.buildAndSolvePostFlopTree(defaultStartingParams())).toBe(0);
  expect(await controller.yesNoConfirm("Update?")).toBe("Cancel");
  expect(await controller.os()).toBe("web");
});
