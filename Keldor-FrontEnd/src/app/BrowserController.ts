import type { Controller } from "./controller";
import { setSolvingMetadata, selectSolvingMetadata, startingParamsLoaded } from "./solverSlice";
import type { AppStore } from "./store";

/**
 * Stands in for the application outside the shell (a plain browser during development): every
 * screen can be shown, nothing is solved.
 */
export class BrowserController implements Controller {
  constructor(private readonly store: AppStore) {}

  start() {
    const meta = selectSolvingMetadata(this.store.getState());
    this.store.dispatch(setSolvingMetadata({ ...meta, firstRunComplete: true }));
    this.store.dispatch(startingParamsLoaded());
  }

  alert(message: string) {
    window.alert(message);
    return Promise.resolve();
  }

  yesNoConfirm() {
    return Promise.resolve("Cancel");
  }

  buildPostFlopTree = zero;
  buildAndSolvePostFlopTree = zero;
  estimatePostFlopMemoryUsage = zero;
  getSystemMemory = zero;
  getSolverExitedFlag = () => Promise.resolve(false);
  startPostFlopSolver = nothing;
  stopPostFlopSolver = nothing;
  solveOrStop = nothing;
  cancelEstimatePostFlopMemoryUsage = nothing;
  actionOrChanceUpdated = nothing;
  setGameNodeActive = nothing;
  updateLatestNodes = nothing;
  minimizeWindow = nothing;
  maximizeWindow = nothing;
  closeWindow = nothing;
  startDragging = nothing;
  openBrowser = nothing;
  os = () => Promise.resolve("web" as const);
}

function zero() {
  return Promise.resolve(0);
}

function nothing() {
  return Promise.resolve();
}
