import { render } from "@testing-library/react";
import type { i18n as I18n } from "i18next";
import type { ReactElement } from "react";
import { I18nextProvider } from "react-i18next";
import { Provider } from "react-redux";
import { vi } from "vitest";
import type { Controller } from "../controller";
import { ControllerContext } from "../ControllerContext";
import { startingParamsLoaded } from "../solverSlice";
import { makeStore, type AppStore } from "../store";

/** A controller whose every operation is a spy answering 0, false or nothing. */
export function fakeController(overrides: Partial<Controller> = {}): Controller {
  const nothing = () => vi.fn(() => Promise.resolve());
  const zero = () => vi.fn(() => Promise.resolve(0));
  return {
    start: vi.fn(),
    alert: nothing(),
    yesNoConfirm: vi.fn(() => Promise.resolve("No")),
    buildPostFlopTree: zero(),
    buildAndSolvePostFlopTree: zero(),
    startPostFlopSolver: nothing(),
    stopPostFlopSolver: nothing(),
    solveOrStop: nothing(),
    getSolverExitedFlag: vi.fn(() => Promise.resolve(false)),
    estimatePostFlopMemoryUsage: zero(),
    cancelEstimatePostFlopMemoryUsage: nothing(),
    getSystemMemory: zero(),
    actionOrChanceUpdated: nothing(),
    setGameNodeActive: nothing(),
    updateLatestNodes: nothing(),
    minimizeWindow: nothing(),
    maximizeWindow: nothing(),
    closeWindow: nothing(),
    startDragging: nothing(),
    openBrowser: nothing(),
    os: vi.fn(() => Promise.resolve("linux" as const)),
    ...overrides,
  };
}

/** A store as it stands once the host has answered for its spot. */
export function loadedStore(): AppStore {
  const store = makeStore();
  store.dispatch(startingParamsLoaded());
  return store;
}

/** Renders a screen with a store, the text resource and a controller. */
export function renderWithProviders(
  ui: ReactElement,
  {
    i18n,
    store = loadedStore(),
    controller = fakeController(),
  }: { i18n: I18n; store?: AppStore; controller?: Controller },
) {
  const wrap = (element: ReactElement) => (
    <Provider store={store}>
      <I18nextProvider i18n={i18n}>
        <ControllerContext value={controller}>{element}</ControllerContext>
      </I18nextProvider>
    </Provider>
  );
  const result = render(wrap(ui));
  return {
    ...result,
    store,
    controller,
    rerender: (next: ReactElement) => {
      result.rerender(wrap(next));
    },
  };
}
