import type { Platform } from "./host";
import type { IPostFlopStartingParameters } from "./hostTypes";

/**
 * What the screens may ask of the application: everything that reaches the host goes through
 * here. Parameters are in page units.
 */
export interface Controller {
  /** The start-up sequence; runs once per page load. */
  start(): void;
  alert(message: string, title?: string): Promise<void>;
  /** Asks a Yes/No question; answers the pressed button's name. */
  yesNoConfirm(message: string): Promise<string>;
  /** Builds the tree; answers its size in bytes, 0 when the build failed. */
  buildPostFlopTree(params: IPostFlopStartingParameters): Promise<number>;
  /** Builds, then starts solving unless the tree takes 80 % of the memory or more. */
  buildAndSolvePostFlopTree(params: IPostFlopStartingParameters): Promise<number>;
  startPostFlopSolver(): Promise<void>;
  stopPostFlopSolver(): Promise<void>;
  /** The game info's Solve/Stop button: stop while solving, start while idle, nothing while stopping. */
  solveOrStop(): Promise<void>;
  getSolverExitedFlag(): Promise<boolean>;
  estimatePostFlopMemoryUsage(params: IPostFlopStartingParameters): Promise<number>;
  cancelEstimatePostFlopMemoryUsage(): Promise<void>;
  /** Total physical memory in bytes, 0 when unknown. */
  getSystemMemory(): Promise<number>;
  /** Chooses an action index (player node) or a card (chance node) at node `nodeIdx` of the strip. */
  actionOrChanceUpdated(nodeIdx: number, choice: number): Promise<void>;
  /** Selects a player node of the strip. */
  setGameNodeActive(nodeIdx: number): Promise<void>;
  /** Refreshes the node strip along `path` (default: the stored path). */
  updateLatestNodes(path?: number[]): Promise<void>;
  minimizeWindow(): Promise<void>;
  /** Unmaximizes a maximized window, else maximizes it. */
  maximizeWindow(): Promise<void>;
  closeWindow(): Promise<void>;
  /** Lets the user move the window by pressing in the title bar. */
  startDragging(): Promise<void>;
  openBrowser(url: string): Promise<void>;
  os(): Promise<Platform | "web">;
}
