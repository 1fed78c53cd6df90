import { combineSlices, configureStore } from "@reduxjs/toolkit";
import { setUpSlice } from "../features/setup/setUpSlice";
import { solutionViewSlice } from "../features/solution/viewSlice";
import { setGameNodes, solverSlice } from "./solverSlice";

const rootReducer = combineSlices(solverSlice, solutionViewSlice, setUpSlice);

export type RootState = ReturnType<typeof rootReducer>;

export function makeStore(preloadedState?: Partial<RootState>) {
  return configureStore({
    reducer: rootReducer,
    preloadedState,
    middleware: (getDefaultMiddleware) =>
      // The node strip holds tens of thousands of plain numbers; walking them on every dispatch
      // in development makes solving feel sluggish and finds nothing the types do not.
      getDefaultMiddleware({
        immutableCheck: { ignoredPaths: ["solver.gameNodes"] },
        serializableCheck: {
          ignoredPaths: ["solver.gameNodes"],
          ignoredActions: [setGameNodes.type],
        },
      }),
  });
}

export type AppStore = ReturnType<typeof makeStore>;
export type AppDispatch = AppStore["dispatch"];
