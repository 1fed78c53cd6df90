import { createContext, useContext, useMemo, type ReactNode } from "react";
import { useAppDispatch, useAppSelector } from "../../app/hooks";
import { selectSolutionView, setSolutionView, type SolutionView } from "./viewSlice";

type ViewContextValue = readonly [SolutionView, (patch: Partial<SolutionView>) => void];

const OpenSetUpContext = createContext<() => void>(() => undefined);

/** Tells the screens how to open the set-up menu ("New"). */
export function OpenSetUpProvider({
  children,
  onOpenSetUp,
}: {
  children: ReactNode;
  onOpenSetUp: () => void;
}) {
  return <OpenSetUpContext value={onOpenSetUp}>{children}</OpenSetUpContext>;
}

export function useOpenSetUp(): () => void {
  return useContext(OpenSetUpContext);
}

/** The solution view and a way to change part of it. */
export function useSolutionView(): ViewContextValue {
  const view = useAppSelector(selectSolutionView);
  const dispatch = useAppDispatch();
  return useMemo<ViewContextValue>(
    () => [
      view,
      (patch) => {
        dispatch(setSolutionView(patch));
      },
    ],
    [view, dispatch],
  );
}
