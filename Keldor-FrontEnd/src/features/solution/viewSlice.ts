import { createSlice, type PayloadAction } from "@reduxjs/toolkit";
import { MATRIX_MODES, MatrixMode, MatrixView } from "./matrix/modes";

const MAIN_OPTIONS = ["HAND_MATRIX", "EQUITY_CHART", "RANGE_COMPARE"] as const;
const CHART_MODES = ["EV", "EQ", "EQR"] as const;
const POCKET_VIEWS = ["SQUARES", "TABLE"] as const;
const MADE_VIEWS = ["MADE_HANDS", "DRAWS_AND_COMBOS"] as const;
const LOWER_OPTIONS = ["POCKET_HANDS", "MADE_HANDS", "ACTIONS"] as const;
const INFO_ITEMS = ["exploitability", "timeLeft", "elapsed"] as const;

export type MainOption = (typeof MAIN_OPTIONS)[number];
export type ChartMode = (typeof CHART_MODES)[number];
export type PocketView = (typeof POCKET_VIEWS)[number];
export type MadeView = (typeof MADE_VIEWS)[number];
export type LowerOption = (typeof LOWER_OPTIONS)[number];
export type InfoItem = (typeof INFO_ITEMS)[number];

/**
 * How the solution screens are being looked at, in either layout. It lives in the store so that
 * the page can keep it through a reload with the place in the tree.
 */
export interface SolutionView {
  matrixMode: MatrixMode;
  matrixView: MatrixView;
  mainOption: MainOption;
  chartMode: ChartMode;
  pocketView: PocketView;
  madeView: MadeView;
  lowerOption: LowerOption;
  infoItem: InfoItem;
}

/** The values each field of the view may take. */
export const SOLUTION_VIEW_VALUES: { [K in keyof SolutionView]: readonly SolutionView[K][] } = {
  matrixMode: MATRIX_MODES,
  matrixView: Object.values(MatrixView),
  mainOption: MAIN_OPTIONS,
  chartMode: CHART_MODES,
  pocketView: POCKET_VIEWS,
  madeView: MADE_VIEWS,
  lowerOption: LOWER_OPTIONS,
  infoItem: INFO_ITEMS,
};

export const initialSolutionView: SolutionView = {
  matrixMode: MatrixMode.STRATEGY,
  matrixView: MatrixView.FULL,
  mainOption: "HAND_MATRIX",
  chartMode: "EV",
  pocketView: "SQUARES",
  madeView: "MADE_HANDS",
  lowerOption: "POCKET_HANDS",
  infoItem: "exploitability",
};

export const solutionViewSlice = createSlice({
  name: "view",
  initialState: initialSolutionView,
  reducers: {
    setSolutionView(state, action: PayloadAction<Partial<SolutionView>>) {
      Object.assign(state, action.payload);
    },
  },
  selectors: {
    selectSolutionView: (state) => state,
  },
});

export const { setSolutionView } = solutionViewSlice.actions;
export const { selectSolutionView } = solutionViewSlice.selectors;
