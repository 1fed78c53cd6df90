import { createContext, useContext, useMemo, useState, type ReactNode } from "react";
import { MatrixMode, MatrixView } from "./matrix/modes";

export type MainOption = "HAND_MATRIX" | "EQUITY_CHART" | "RANGE_COMPARE";
export type ChartMode = "EV" | "EQ" | "EQR";
export type PocketView = "SQUARES" | "TABLE";
export type MadeView = "MADE_HANDS" | "DRAWS_AND_COMBOS";
export type LowerOption = "POCKET_HANDS" | "MADE_HANDS" | "ACTIONS";
export type InfoItem = "exploitability" | "timeLeft" | "elapsed";

/** How the solution screens are being looked at; lives as long as the page, in either layout. */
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

const initialView: SolutionView = {
  matrixMode: MatrixMode.STRATEGY,
  matrixView: MatrixView.FULL,
  mainOption: "HAND_MATRIX",
  chartMode: "EV",
  pocketView: "SQUARES",
  madeView: "MADE_HANDS",
  lowerOption: "POCKET_HANDS",
  infoItem: "exploitability",
};

type ViewContextValue = readonly [SolutionView, (patch: Partial<SolutionView>) => void];

const ViewContext = createContext<ViewContextValue>([initialView, () => undefined]);

const OpenSetUpContext = createContext<() => void>(() => undefined);

/** Holds the view state and tells the screens how to open the set-up menu ("New"). */
export function SolutionViewProvider({
  children,
  onOpenSetUp,
}: {
  children: ReactNode;
  onOpenSetUp: () => void;
}) {
  const [view, setView] = useState(initialView);
  const value = useMemo<ViewContextValue>(
    () => [
      view,
      (patch) => {
        setView((current) => ({ ...current, ...patch }));
      },
    ],
    [view],
  );
  return (
    <OpenSetUpContext value={onOpenSetUp}>
      <ViewContext value={value}>{children}</ViewContext>
    </OpenSetUpContext>
  );
}

export function useOpenSetUp(): () => void {
  return useContext(OpenSetUpContext);
}

export function useSolutionView(): ViewContextValue {
  return useContext(ViewContext);
}
