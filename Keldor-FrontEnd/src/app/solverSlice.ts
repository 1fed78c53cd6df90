import { createSlice, type PayloadAction } from "@reduxjs/toolkit";
import { defaultStartingParams, placeholderRoot } from "./defaults";
import type { GameNode, IPostFlopStartingParameters } from "./hostTypes";
import { isPlayerNode } from "./hostTypes";

export interface SolvingMetadata {
  /** Solving time of the current tree, ms. */
  elapsed: number;
  /** Estimated remaining time, ms. */
  timeLeft: number;
  /** Percent of the pot; NaN: no figure, as long as the page knows of no tree's. */
  exploitability: number;
  running: boolean;
  exitFlag: boolean;
  firstRunComplete: boolean;
}

export interface SolverState {
  /** The spot, in page units. */
  postFlopStartingParams: IPostFlopStartingParameters;
  solvingMetadata: SolvingMetadata;
  /** The node strip, root first. */
  gameNodes: GameNode[];
  /** Per node from the root: the action index taken (player node) or card dealt (chance node). */
  gameNodeActionIdxHistory: number[];
  activeGameNodeIdx: number;
  lastHoveredIsomorphicHand: number;
  lockedIsomorphicHand: number | null;
  loadingEvents: { buildingTree: boolean };
  /** Update download progress in percent; 0 while no update is being installed. */
  updating: number;
  /**
   * Whether the host has answered for its spot and whether it holds a tree; until then the spot is
   * only the page's own.
   */
  startingParamsLoaded: boolean;
  /** The host already held a tree when the page loaded: the page was loaded again. */
  resumedTree: boolean;
}

export type SolvingState = "idle" | "solving" | "stopping";

/** What the page shows of a tree and its spot, to be shown again when a build leaves that tree. */
export type ShownTree = Pick<
  SolverState,
  "postFlopStartingParams" | "gameNodes" | "gameNodeActionIdxHistory" | "activeGameNodeIdx"
> &
  Pick<SolvingMetadata, "elapsed" | "timeLeft" | "exploitability">;

const Q8O = 117;

export const initialSolvingMetadata: SolvingMetadata = {
  elapsed: 0,
  timeLeft: 0,
  exploitability: NaN,
  running: false,
  exitFlag: true,
  firstRunComplete: false,
};

export const initialSolverState = (): SolverState => ({
  postFlopStartingParams: defaultStartingParams(),
  solvingMetadata: initialSolvingMetadata,
  gameNodes: [placeholderRoot()],
  gameNodeActionIdxHistory: [],
  activeGameNodeIdx: 0,
  lastHoveredIsomorphicHand: Q8O,
  lockedIsomorphicHand: null,
  loadingEvents: { buildingTree: false },
  updating: 0,
  startingParamsLoaded: false,
  resumedTree: false,
});

export const solverSlice = createSlice({
  name: "solver",
  initialState: initialSolverState,
  reducers: {
    resetSolver(state) {
      state.gameNodes = [placeholderRoot()];
      state.gameNodeActionIdxHistory = [];
      state.activeGameNodeIdx = 0;
      state.solvingMetadata.elapsed = 0;
      state.solvingMetadata.timeLeft = 0;
      state.solvingMetadata.exploitability = NaN;
    },
    treeShownAgain(state, action: PayloadAction<ShownTree>) {
      const { elapsed, timeLeft, exploitability, ...shown } = action.payload;
      Object.assign(state, shown);
      Object.assign(state.solvingMetadata, { elapsed, timeLeft, exploitability });
    },
    setPostFlopStartingParams(state, action: PayloadAction<IPostFlopStartingParameters>) {
      state.postFlopStartingParams = action.payload;
    },
    setSolvingMetadata(state, action: PayloadAction<SolvingMetadata>) {
      state.solvingMetadata = action.payload;
    },
    setGameNodes: {
      reducer(state, action: PayloadAction<GameNode[]>) {
        state.gameNodes = action.payload;
      },
      // A flop node holds thousands of small objects, and freezing them all took a good part of
      // every refresh. Each node is frozen by itself, which stops Immer's deep freeze there:
      // nodes are replaced, never changed.
      prepare: (nodes: GameNode[]) => ({ payload: nodes.map((node) => Object.freeze(node)) }),
    },
    setGameNodeActionIdxHistory(state, action: PayloadAction<number[]>) {
      state.gameNodeActionIdxHistory = action.payload;
    },
    setActiveGameNodeIdx(state, action: PayloadAction<number>) {
      const i = action.payload;
      if (!Number.isInteger(i) || i < 0 || i >= state.gameNodes.length) return;
      state.lockedIsomorphicHand = null;
      state.activeGameNodeIdx = i;
    },
    isomorphicHandHovered(state, action: PayloadAction<number>) {
      state.lastHoveredIsomorphicHand = action.payload;
    },
    isomorphicHandClicked(state, action: PayloadAction<number | null>) {
      state.lockedIsomorphicHand =
        state.lockedIsomorphicHand === action.payload ? null : action.payload;
    },
    setTreeBuildingTree(state) {
      state.loadingEvents.buildingTree = true;
    },
    setTreeBuildingTreeFinished(state) {
      state.loadingEvents.buildingTree = false;
    },
    setUpdating(state, action: PayloadAction<number>) {
      state.updating = action.payload;
    },
    startingParamsLoaded(state) {
      state.startingParamsLoaded = true;
    },
    treeResumed(state) {
      state.resumedTree = true;
    },
  },
  selectors: {
    selectPostFlopStartingParams: (state) => state.postFlopStartingParams,
    selectStartingParamsLoaded: (state) => state.startingParamsLoaded,
    selectSolvingMetadata: (state) => state.solvingMetadata,
    selectGameNodes: (state) => state.gameNodes,
    selectGameNodeActionIdxHistory: (state) => state.gameNodeActionIdxHistory,
    selectActiveGameNodeIdx: (state) => state.activeGameNodeIdx,
    /** The player node the panels show, if the active index points at one. */
    selectActiveGameNode: (state) => {
      const node = state.gameNodes[state.activeGameNodeIdx];
      return isPlayerNode(node) ? node : undefined;
    },
    selectLastHoveredIsomorphicHand: (state) => state.lastHoveredIsomorphicHand,
    selectLockedIsomorphicHand: (state) => state.lockedIsomorphicHand,
    /** The class the hand panels focus on: the locked one, else the last hovered one. */
    selectFocusedIsomorphicHand: (state) =>
      state.lockedIsomorphicHand ?? state.lastHoveredIsomorphicHand,
    selectBuildingTree: (state) => state.loadingEvents.buildingTree,
    selectUpdating: (state) => state.updating,
    selectRunning: (state) => state.solvingMetadata.running,
    selectExitFlag: (state) => state.solvingMetadata.exitFlag,
    selectFirstRunComplete: (state) => state.solvingMetadata.firstRunComplete,
    /** "idle", "solving" or "stopping", from `running` and `exitFlag`. */
    selectSolvingState: (state): SolvingState => {
      const { running, exitFlag } = state.solvingMetadata;
      return running ? "solving" : exitFlag ? "idle" : "stopping";
    },
  },
});

export const {
  resetSolver,
  treeShownAgain,
  setPostFlopStartingParams,
  setSolvingMetadata,
  setGameNodes,
  setGameNodeActionIdxHistory,
  setActiveGameNodeIdx,
  isomorphicHandHovered,
  isomorphicHandClicked,
  setTreeBuildingTree,
  setTreeBuildingTreeFinished,
  setUpdating,
  startingParamsLoaded,
  treeResumed,
} = solverSlice.actions;

export const {
  selectPostFlopStartingParams,
  selectStartingParamsLoaded,
  selectSolvingMetadata,
  selectGameNodes,
  selectGameNodeActionIdxHistory,
  selectActiveGameNodeIdx,
  selectActiveGameNode,
  selectLastHoveredIsomorphicHand,
  selectLockedIsomorphicHand,
  selectFocusedIsomorphicHand,
  selectBuildingTree,
  selectUpdating,
  selectRunning,
  selectExitFlag,
  selectFirstRunComplete,
  selectSolvingState,
} = solverSlice.selectors;
