import { createSlice, type PayloadAction } from "@reduxjs/toolkit";
import { MatrixMode, MatrixView } from "./matrix/modes";

export type MainOption = "HAND_MATRIX" | "EQUITY_CHART" | "RANGE_COMPARE";
export type ChartMode = "EV" | "EQ" | "EQR";
export type PocketView = "SQUARES" | "TABLE";
export type MadeView = "MADE_HANDS" | "DRAWS_AND_COMBOS";
export type LowerOption = "POCKET_HANDS" | "MADE_HANDS" | "ACTIONS";
export type InfoItem = "exploitability" | "timeLeft" | "elapsed";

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
