import type { i18n as I18n } from "i18next";
import type { Controller } from "./controller";
import type { Host } from "./host";
import { selectSetUpOpen, selectEditedParams, setUpRestored } from "../features/setup/setUpSlice";
import { selectSolutionView, setSolutionView } from "../features/solution/viewSlice";
import { ERROR_DIALOG_KEYS, ErrorCode, isPlayerNode, NOT_MEASURED } from "./hostTypes";
import type { GameNode, IPostFlopStartingParameters } from "./hostTypes";
import {
  readBytes,
  readExploitability,
  readIterationReport,
  readNodeViews,
  readStartingParams,
} from "./hostReplies";
import { offersChoice, toGameNodes } from "./nodeStrip";
import { readPlace, writePlace, type Figures, type Place } from "./place";
import { problemsMessage } from "./problemsMessage";
import {
  resetSolver,
  selectSolvingMetadata,
  setActiveGameNodeIdx,
  setGameNodeActionIdxHistory,
  setGameNodes,
  setPostFlopStartingParams,
  startingParamsLoaded,
  setSolvingMetadata,
  treeResumed,
  treeShownAgain,
  setTreeBuildingTree,
  setTreeBuildingTreeFinished,
  setUpdating,
  type ShownTree,
  type SolvingMetadata,
} from "./solverSlice";
import type { AppStore } from "./store";
import { deTransformPostFlopStartingParams, transformPostFlopStartingParams } from "./units";

const PRODUCT_NAME = "Keldor";
const POLL_MS = 1000;
const WAIT_MS = 50;
const DESKTOPS: readonly string[] = ["windows", "macos", "linux"];

type Timer = ReturnType<typeof setInterval>;

/** A shown tree with the solving time it had before its last solving period. */
type KeptTree = ShownTree & { accumulatedSolvingTime: number };

/** The application inside the shell: the one object that talks to the host. */
export class AppController implements Controller {
  /** Total physical memory in bytes, once the host told it. */
  systemMemory: number | null = null;
  lookUpTableBuilt = false;
  generatingLatestNodes = false;
  startComplete = false;
  /** The node refresh in flight, or the last one to have run. */
  private refreshInFlight: Promise<void> = Promise.resolve();
  /**
   * The refresh of the path last chosen, waiting for the one in flight: every choice made
   * meanwhile shares it, so only the newest path is asked for.
   */
  private chosenPathRefresh: Promise<void> | null = null;
  private lookUpTablePoll: Timer | undefined;
  private exitPoll: Timer | undefined;
  private elapsedTimer: Timer | undefined;
  /** Solving time of the current tree before the open solving period, ms. */
  private accumulatedSolvingTime = 0;
  private periodStart: number | null = null;
  /** The host's spot of the tree the strip shows, as the host wrote it; null while none is known. */
  private treeSpot: string | null = null;
  /**
   * A build has left the tree the page showed: the host's reports of that tree, which the stop
   * before the build brings, are figures neither of the tree to come nor, after a failure, of any.
   */
  private leavingTree = false;
  /** Stores the place should it have changed; none until the page has come back to its place. */
  private keep: (() => void) | undefined;

  /** `storage` keeps the user's place in the tree through a reload of the page. */
  constructor(
    private readonly host: Host,
    private readonly store: AppStore,
    private readonly i18n: I18n,
    private readonly storage: Storage | null,
  ) {}

  private get state() {
    return this.store.getState();
  }

  private get metadata() {
    return selectSolvingMetadata(this.state);
  }

  /** Sends a command whose answer nobody needs; a failure is only logged. */
  private send(cmd: string, args?: Record<string, unknown>) {
    this.host.invoke(cmd, args).catch((error: unknown) => {
      console.error(`${cmd} failed:`, error);
    });
  }

  start() {
    if (this.startComplete) return;
    this.startComplete = true;
    void this.cancelEstimatePostFlopMemoryUsage();
    this.blockPageReload();
    this.addEventListeners();
    void this.getSystemMemory();
    this.lookUpTableBuiltTimer();
    void this.allowSleep();
    void this.cancelEstimatePostFlopMemoryUsage();
    void this.checkForUpdateOnDesktop();
    this.send("generate_hand_look_up_table");
    // The screens are looked at as before the page was loaded again, from the first picture on.
    const place = readPlace(this.storage);
    if (place) this.store.dispatch(setSolutionView(place.view));
    // So is the set-up menu, with what was typed in it.
    if (place?.setUp) this.store.dispatch(setUpRestored(place.setUp));
    // The node strip's pots and stacks are worked out from the host's spot, so its tree is read
    // once that spot is known.
    void this.loadStartingParams()
      .then(() => this.resumeHostTree(place))
      .finally(() => {
        this.store.dispatch(startingParamsLoaded());
        this.keepPlace();
      });
  }

  /** F5 and Ctrl/Cmd+R would reload the page and lose the solver's view of it. */
  blockPageReload() {
    window.addEventListener("keydown", (e) => {
      if (e.key === "F5" || ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === "r"))
        e.preventDefault();
    });
    window.addEventListener("contextmenu", (e) => {
      e.preventDefault();
    });
  }

  addEventListeners() {
    this.host.listen("solver_iteration_complete", (payload) => {
      void this.onIterationComplete(payload);
    });
    this.host.listen("solver_exited", (payload) => {
      void this.onSolverExited(payload);
    });
    this.host.listen("error_callback", (payload) => {
      if (typeof payload === "number") void this.showErrorDialog(payload);
    });
  }

  private async onIterationComplete(payload: unknown) {
    const report = readIterationReport(payload);
    if (!report || this.leavingTree) return;
    this.setSolvingMetadata({
      ...this.metadata,
      exploitability: report.exploitability,
      timeLeft: report.remainingTime * 1000,
    });
    await this.updateLatestNodes();
  }

  private async onSolverExited(payload: unknown) {
    if (typeof payload !== "boolean") return;
    const meta = this.metadata;
    this.setSolvingMetadata({
      ...meta,
      exitFlag: payload,
      running: payload ? false : meta.running,
    });
    if (!payload || this.leavingTree) return;
    // The final strategy must be fetched after the solver stopped, so wait for a refresh that
    // may have started before the exit instead of being dropped behind it.
    await this.waitForCondition(() => !this.generatingLatestNodes);
    await this.updateLatestNodes();
  }

  lookUpTableBuiltTimer() {
    clearInterval(this.lookUpTablePoll);
    this.lookUpTablePoll = setInterval(() => {
      this.host.invoke("look_up_table_generated").then(
        (ready) => {
          if (ready !== true) return;
          this.lookUpTableBuilt = true;
          clearInterval(this.lookUpTablePoll);
        },
        (error: unknown) => {
          console.error("look_up_table_generated failed:", error);
        },
      );
    }, POLL_MS);
  }

  private async loadStartingParams() {
    const host = await this.hostSpot();
    // Without the host's spot the menu offers the page's own.
    if (!host) return;
    this.store.dispatch(setPostFlopStartingParams(deTransformPostFlopStartingParams(host.params)));
    this.treeSpot = host.text;
  }

  /**
   * The host's spot, with its text as the host writes it, which names the tree it holds; null when
   * unknown.
   */
  private async hostSpot() {
    try {
      const reply = await this.host.invoke("get_starting_params");
      const params = readStartingParams(reply);
      if (params) return { params, text: JSON.stringify(reply) };
      console.error("get_starting_params answered no parameter set");
    } catch (error) {
      console.error("get_starting_params failed:", error);
    }
    return null;
  }

  /**
   * The page is loaded again while the host lives on when the page's process ends: a tree the host
   * already holds is shown as the user left it, with a solve still running reported as such.
   */
  private async resumeHostTree(place: Place | null) {
    // An iteration event of a running solve may have started a refresh: this one must not drop.
    await this.waitForCondition(() => !this.generatingLatestNodes);
    await this.refresh(() => this.returnTo(place));
    if (!this.metadata.firstRunComplete) return;
    this.store.dispatch(treeResumed());
    // What the page kept belongs to its tree only.
    const kept = place?.spot != null && place.spot === this.treeSpot ? place : null;
    // A solving period still open goes on from its own start.
    if (kept) {
      this.accumulatedSolvingTime = kept.solvingTime;
      this.periodStart = kept.periodStart;
    }
    const [exited, exploitability] = await Promise.all([
      this.host.invoke("get_solver_exited").catch(() => true),
      this.host.invoke("get_exploitability").catch(() => null),
    ]);
    const training = exited === false;
    const meta = { ...this.metadata, ...resumedFigures(kept, training, exploitability) };
    if (training) Object.assign(meta, { exitFlag: false, running: true });
    meta.elapsed = this.solvingTime();
    this.setSolvingMetadata(meta);
  }

  /**
   * Shows the host's tree at the stored place: its path is walked again one choice at a time, each
   * choice checked against the nodes the host shows before it is asked for, as a user's clicks
   * are. A place in another tree, or a path this tree does not offer, leaves the tree at its root.
   */
  private async returnTo(place: Place | null) {
    const root = await this.nodesAlong([]);
    if (root === null) return;
    const walked =
      place?.spot != null && place.spot === this.treeSpot
        ? await this.walk(root, place.path)
        : null;
    if (place === null || walked === null) {
      this.showNodes(root);
      return;
    }
    this.store.dispatch(setGameNodeActionIdxHistory(place.path));
    this.showNodes(walked);
    if (isPlayerNode(walked[place.activeGameNodeIdx]))
      this.store.dispatch(setActiveGameNodeIdx(place.activeGameNodeIdx));
  }

  /** The nodes along `path` from the root's, or null where the tree does not offer the path. */
  private async walk(root: GameNode[], path: readonly number[]) {
    const { board } = this.state.solver.postFlopStartingParams;
    let nodes = root;
    for (let i = 0; i < path.length; i += 1) {
      if (!offersChoice(nodes, path, i, board)) return null;
      const next = await this.nodesAlong(path.slice(0, i + 1));
      if (next === null || next.length !== i + 2) return null;
      nodes = next;
    }
    return nodes;
  }

  /**
   * From now on the place is stored whenever it changes. A build forgets the tree's spot before
   * its command goes out, so a page loaded again during or after it starts at the new tree's root.
   */
  private keepPlace() {
    let kept: unknown[] = [];
    this.keep = () => {
      const {
        gameNodeActionIdxHistory: path,
        activeGameNodeIdx,
        solvingMetadata,
      } = this.state.solver;
      const { exploitability, timeLeft } = solvingMetadata;
      const view = selectSolutionView(this.state);
      // The menu's spot as it shows it, edited or not: it comes back open with it.
      const setUp = selectSetUpOpen(this.state)
        ? (selectEditedParams(this.state) ?? this.state.solver.postFlopStartingParams)
        : null;
      const { treeSpot: spot, accumulatedSolvingTime: solvingTime, periodStart } = this;
      const now = [
        spot,
        path,
        activeGameNodeIdx,
        view,
        solvingTime,
        periodStart,
        exploitability,
        timeLeft,
        setUp,
      ];
      // Object.is: NaN, no figure, is the same as itself.
      if (now.every((value, i) => Object.is(value, kept[i]))) return;
      kept = now;
      writePlace(this.storage, {
        spot,
        path,
        activeGameNodeIdx,
        view,
        solvingTime,
        periodStart,
        figures: { exploitability, timeLeft },
        setUp,
      });
    };
    this.keep();
    this.store.subscribe(this.keep);
  }

  /** Replaces the solving metadata and runs the exit poll, the elapsed timer and keep-awake to match. */
  setSolvingMetadata(meta: SolvingMetadata) {
    if (meta.exitFlag) {
      void this.allowSleep();
      clearInterval(this.exitPoll);
      clearInterval(this.elapsedTimer);
      this.exitPoll = this.elapsedTimer = undefined;
      if (this.periodStart !== null) {
        this.accumulatedSolvingTime = this.solvingTime();
        this.periodStart = null;
        // The time shown is the time kept, up to the exit rather than the last tick: a reload
        // then shows what the user saw.
        meta = { ...meta, elapsed: this.accumulatedSolvingTime };
      }
      this.store.dispatch(setSolvingMetadata(meta));
      this.keep?.();
      return;
    }
    this.store.dispatch(setSolvingMetadata(meta));
    void this.blockSleep();
    this.exitPoll ??= setInterval(() => {
      void this.pollSolverExited();
    }, POLL_MS);
    if (this.elapsedTimer === undefined) {
      // A period the page came back to is open already.
      this.periodStart ??= Date.now();
      this.elapsedTimer = setInterval(() => {
        this.setSolvingMetadata({ ...this.metadata, elapsed: this.solvingTime() });
      }, POLL_MS);
    }
    this.keep?.();
  }

  /** The current tree's solving time up to now, ms. */
  private solvingTime() {
    const open = this.periodStart === null ? 0 : Date.now() - this.periodStart;
    return this.accumulatedSolvingTime + open;
  }

  private async pollSolverExited() {
    if (await this.getSolverExitedFlag())
      this.setSolvingMetadata({ ...this.metadata, exitFlag: true, running: false });
  }

  /** Forgets the current tree's nodes, path and solving time. */
  resetSolver() {
    this.accumulatedSolvingTime = 0;
    this.periodStart = null;
    this.store.dispatch(resetSolver());
  }

  waitForCondition(predicate: () => boolean): Promise<void> {
    return new Promise((resolve) => {
      const check = () => {
        if (predicate()) resolve();
        else setTimeout(check, WAIT_MS);
      };
      check();
    });
  }

  /** The dialog buttons in the language the user chose, which the system's may not be. */
  private dialogLabels() {
    const t = this.i18n.t;
    return { ok: t("dialogButtons.ok"), yes: t("dialogButtons.yes"), no: t("dialogButtons.no") };
  }

  async alert(message: string, title = PRODUCT_NAME) {
    try {
      await this.host.message(message, title, "Ok", this.dialogLabels());
    } catch {
      window.alert(message);
    }
  }

  async yesNoConfirm(message: string) {
    try {
      return await this.host.message(message, PRODUCT_NAME, "YesNo", this.dialogLabels());
    } catch {
      return window.confirm(message) ? "Yes" : "No";
    }
  }

  async showErrorDialog(code: number) {
    const key = ERROR_DIALOG_KEYS[code];
    if (key === undefined) return;
    const title = this.i18n.t(`errorDialogs.${key}.title`);
    const description = this.i18n.t(`errorDialogs.${key}.description`);
    if (title && description) await this.alert(description, title);
  }

  async buildPostFlopTree(params: IPostFlopStartingParameters) {
    this.store.dispatch(setTreeBuildingTree());
    try {
      await this.stopPostFlopSolver();
      await this.waitForCondition(() => this.lookUpTableBuilt);
      await this.waitForCondition(() => this.metadata.exitFlag);
      // A node query still reading the old tree must be answered first, and the
      // refresh after the build must not be dropped as overlapping it.
      await this.waitForCondition(() => !this.generatingLatestNodes);
      void this.cancelEstimatePostFlopMemoryUsage();
      const shown = this.shownTree();
      this.treeSpot = null;
      this.leavingTree = true;
      this.resetSolver();
      this.store.dispatch(setPostFlopStartingParams(params));
      const reply = await this.treeCommand("build_post_flop_tree", params);
      // Whatever the answer, the host's spot is that of the tree it holds now.
      this.treeSpot = (await this.hostSpot())?.text ?? null;
      if (reply === REFUSED) {
        // The host turned the spot away before touching its tree: that tree is shown again.
        this.showAgain(shown);
        return 0;
      }
      const bytes = readBytes(reply);
      if (!bytes) {
        if (bytes === null) console.error(`build_post_flop_tree answered ${JSON.stringify(reply)}`);
        // The host keeps the spot of its last good build, though no tree of it: the spot that
        // failed must not stand as the shown tree's.
        this.store.dispatch(setPostFlopStartingParams(shown.postFlopStartingParams));
        return 0;
      }
      // The new tree is not measured yet, whatever the stop before the build reported of the last
      // one, and whenever its report came.
      this.setSolvingMetadata({ ...this.metadata, exploitability: NOT_MEASURED, timeLeft: 0 });
      if (await this.exceedsMemoryLimit(bytes))
        void this.showErrorDialog(ErrorCode.LIMITED_MEMORY_WARNING);
      await this.updateLatestNodes();
      return bytes;
    } catch (error) {
      console.error("Building the tree failed:", error);
      return 0;
    } finally {
      this.leavingTree = false;
      this.store.dispatch(setTreeBuildingTreeFinished());
    }
  }

  /** What the page shows of the current tree, to show it again should the host keep it. */
  private shownTree(): KeptTree {
    const { solver } = this.state;
    const { elapsed, timeLeft, exploitability } = solver.solvingMetadata;
    return {
      postFlopStartingParams: solver.postFlopStartingParams,
      gameNodes: solver.gameNodes,
      gameNodeActionIdxHistory: solver.gameNodeActionIdxHistory,
      activeGameNodeIdx: solver.activeGameNodeIdx,
      elapsed,
      timeLeft,
      exploitability,
      accumulatedSolvingTime: this.accumulatedSolvingTime,
    };
  }

  private showAgain({ accumulatedSolvingTime, ...shown }: KeptTree) {
    this.accumulatedSolvingTime = accumulatedSolvingTime;
    this.store.dispatch(treeShownAgain(shown));
  }

  /**
   * Sends a spot to a tree command. A refusal (the command rejected with the host's reason) is
   * shown in the dialog that lists the menu's own findings, so no click ends in silence.
   */
  private async treeCommand(cmd: string, params: IPostFlopStartingParameters) {
    try {
      return await this.host.invoke(cmd, { payload: transformPostFlopStartingParams(params) });
    } catch (error) {
      console.error(`${cmd} refused:`, error);
      void this.alert(problemsMessage(this.i18n.t, [refusalReason(error)]));
      return REFUSED;
    }
  }

  async buildAndSolvePostFlopTree(params: IPostFlopStartingParameters) {
    const bytes = await this.buildPostFlopTree(params);
    if (bytes === 0 || (await this.exceedsMemoryLimit(bytes))) return bytes;
    await this.startPostFlopSolver();
    return bytes;
  }

  /** A tree of 80 % of the physical memory or more may destabilise the machine. */
  private async exceedsMemoryLimit(bytes: number) {
    return 5 * bytes >= 4 * (await this.getSystemMemory());
  }

  startPostFlopSolver(): Promise<void> {
    void this.cancelEstimatePostFlopMemoryUsage();
    this.setSolvingMetadata({ ...this.metadata, exitFlag: false, running: true });
    this.send("solve_post_flop");
    return Promise.resolve();
  }

  stopPostFlopSolver(): Promise<void> {
    this.setSolvingMetadata({ ...this.metadata, running: false });
    this.send("stop_post_flop");
    return Promise.resolve();
  }

  async solveOrStop() {
    const { running, exitFlag } = this.metadata;
    if (running) await this.stopPostFlopSolver();
    else if (exitFlag) await this.startPostFlopSolver();
  }

  async getSolverExitedFlag() {
    try {
      return (await this.host.invoke("get_solver_exited")) === true;
    } catch (error) {
      console.error("get_solver_exited failed:", error);
      return false;
    }
  }

  async estimatePostFlopMemoryUsage(params: IPostFlopStartingParameters) {
    const reply = await this.treeCommand("estimate_post_flop_tree_size", params);
    return reply === REFUSED ? 0 : (readBytes(reply) ?? 0);
  }

  cancelEstimatePostFlopMemoryUsage(): Promise<void> {
    this.send("cancel_tree_size_estimation");
    return Promise.resolve();
  }

  async getSystemMemory() {
    if (this.systemMemory !== null) return this.systemMemory;
    try {
      const bytes = readBytes(await this.host.invoke("get_total_system_memory"));
      if (bytes !== null) this.systemMemory = bytes;
      return bytes ?? 0;
    } catch (error) {
      console.error("get_total_system_memory failed:", error);
      return 0;
    }
  }

  async updateLatestNodes(path?: number[]) {
    await this.refresh(async () => {
      const sentWith = this.state.solver.gameNodeActionIdxHistory;
      const asked = path ?? sentWith;
      const nodes = await this.nodesAlong(asked);
      // A choice made while the answer was on its way leaves it stale, unless it asked for the
      // very path chosen: quick clicks never show the nodes of a path the user has left.
      const now = this.state.solver.gameNodeActionIdxHistory;
      if (nodes && (now === sentWith || samePath(now, asked))) this.showNodes(nodes);
    });
  }

  /** Runs a node refresh unless one is in flight; a failed one leaves the strip as it is. */
  private async refresh(fetch: () => Promise<void>) {
    if (this.generatingLatestNodes) return;
    this.generatingLatestNodes = true;
    const run = (async () => {
      try {
        await fetch();
      } catch (error) {
        console.error("get_hands_from_node failed:", error);
      } finally {
        this.generatingLatestNodes = false;
      }
    })();
    this.refreshInFlight = run;
    await run;
  }

  /**
   * Refreshes along the path just chosen: at once, or right after the refresh in flight, which
   * asked for an earlier path. Choices made in between share that one refresh, so a burst of
   * clicks asks the host for the last path only, instead of each path in turn.
   */
  private refreshChosenPath(): Promise<void> {
    if (!this.generatingLatestNodes) return this.updateLatestNodes();
    this.chosenPathRefresh ??= (async () => {
      while (this.generatingLatestNodes) await this.refreshInFlight;
      this.chosenPathRefresh = null;
      await this.updateLatestNodes();
    })();
    return this.chosenPathRefresh;
  }

  /** The host's nodes along `path` as the strip shows them; null when the host shows none. */
  private async nodesAlong(path: readonly number[]) {
    const views = readNodeViews(await this.host.invoke("get_hands_from_node", { actions: path }));
    if (views.length === 0) return null;
    return toGameNodes(views, path, this.state.solver.postFlopStartingParams);
  }

  private showNodes(nodes: GameNode[]) {
    if (!this.metadata.firstRunComplete)
      this.setSolvingMetadata({ ...this.metadata, firstRunComplete: true });
    this.store.dispatch(setGameNodes(nodes));
  }

  async actionOrChanceUpdated(nodeIdx: number, choice: number) {
    const path = [...this.state.solver.gameNodeActionIdxHistory.slice(0, nodeIdx), choice];
    this.store.dispatch(setGameNodeActionIdxHistory(path));
    await this.refreshChosenPath();
    // A later choice selects its own node.
    if (!samePath(this.state.solver.gameNodeActionIdxHistory, path)) return;
    if (isPlayerNode(this.state.solver.gameNodes[path.length]))
      this.store.dispatch(setActiveGameNodeIdx(path.length));
  }

  async setGameNodeActive(nodeIdx: number) {
    // The nodes of a path just chosen and not yet fetched are the ones the user selects among.
    await (this.chosenPathRefresh ?? this.updateLatestNodes());
    if (isPlayerNode(this.state.solver.gameNodes[nodeIdx]))
      this.store.dispatch(setActiveGameNodeIdx(nodeIdx));
  }

  async blockSleep() {
    await this.host.keepAwake(true).catch(logFailure("plugin:nosleep|start"));
  }

  async allowSleep() {
    await this.host.keepAwake(false).catch(logFailure("plugin:nosleep|stop"));
  }

  private async checkForUpdateOnDesktop() {
    try {
      if (DESKTOPS.includes(await this.os())) await this.checkForUpdate();
    } catch (error) {
      console.error("Update check failed:", error);
    }
  }

  async checkForUpdate() {
    const update = await this.host.checkUpdate().catch(() => null);
    if (!update) return;
    if ((await this.yesNoConfirm(this.i18n.t("updater.updateRequest"))) !== "Yes") return;
    try {
      if (!(await this.host.checkUpdate())) return;
      this.store.dispatch(setUpdating(0));
      let length = 0;
      let downloaded = 0;
      await this.host.downloadAndInstall((progress) => {
        if (progress.event === "Started") length = progress.contentLength;
        if (progress.event !== "Progress") return;
        downloaded += progress.chunkLength;
        if (length && downloaded) this.store.dispatch(setUpdating((downloaded / length) * 100));
      });
      await this.host.restart();
    } catch (error) {
      console.error("Update failed:", error);
      // The progress overlay would otherwise cover the page for good.
      this.store.dispatch(setUpdating(0));
      await this.alert(this.i18n.t("updater.error"));
    }
  }

  async minimizeWindow() {
    await this.host.minimizeWindow();
  }

  async maximizeWindow() {
    if (await this.host.isMaximized()) await this.host.unmaximizeWindow();
    else await this.host.maximizeWindow();
  }

  async closeWindow() {
    await this.host.closeWindow();
  }

  async startDragging() {
    await this.host.startDragging();
  }

  async openBrowser(url: string) {
    await this.host.openUrl(url);
  }

  os() {
    return this.host.platform();
  }
}

/**
 * The host's reason for refusing a spot, without the shell's frame around it ("invalid args
 * `payload` for command `build_post_flop_tree`: "), which names internals the user never sees.
 */
const refusalReason = (error: unknown) =>
  (error instanceof Error ? error.message : String(error)).replace(
    /^invalid args `[^`]*` for command `[^`]*`: /,
    "",
  );

/**
 * The figures of the host's tree after a reload. The host keeps no time left and no word of a run
 * that failed (its figure is then none or an earlier one, where the page showed 100 %): the page
 * shows again what it showed when it saw the tree's last run end, or saw none begin. Else the
 * figure is the host's, the time left that of a training that runs on.
 */
function resumedFigures(kept: Place | null, training: boolean, exploitability: unknown): Figures {
  if (kept?.figures && !training && kept.periodStart === null) return kept.figures;
  const timeLeft = training ? (kept?.figures?.timeLeft ?? 0) : 0;
  return { exploitability: readExploitability(exploitability), timeLeft };
}

const samePath = (a: readonly number[], b: readonly number[]) =>
  a.length === b.length && a.every((step, i) => step === b[i]);

/** A tree command's answer when the host refused the spot (and the user was told why). */
const REFUSED = Symbol("refused");

const logFailure = (cmd: string) => (error: unknown) => {
  console.error(`${cmd} failed:`, error);
};
