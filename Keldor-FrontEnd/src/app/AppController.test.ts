import type { i18n as I18n } from "i18next";
import { afterEach, beforeAll, beforeEach, describe, expect, test, vi } from "vitest";
import { createI18n } from "../i18n";
import { AppController } from "./AppController";
import { defaultStartingParams, placeholderRoot } from "./defaults";
import {
  selectSolvingMetadata,
  selectSolvingState,
  selectStartingParamsLoaded,
} from "./solverSlice";
import { makeStore } from "./store";
import { transformPostFlopStartingParams } from "./units";
import { deferred, FakeHost } from "./testing/fakeHost";
import { chanceView, playerView } from "./testing/nodeViews";
import { setSolutionView, type SolutionView } from "../features/solution/viewSlice";
import type { NodeView } from "./hostTypes";
import { exploitabilityText } from "../features/solution/info/GameInfo";

let i18n: I18n;
beforeAll(async () => {
  i18n = await createI18n();
  await i18n.changeLanguage("en");
});
beforeEach(() => {
  sessionStorage.clear();
  vi.useFakeTimers();
});
afterEach(() => {
  vi.clearAllTimers();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function setUp(configure: (fake: FakeHost) => void = () => {}) {
  const fake = new FakeHost()
    .answer("plugin:os|platform", "linux")
    .answer("look_up_table_generated", true)
    .answer("get_total_system_memory", 1000)
    .answer("build_post_flop_tree", 100)
    .answer("get_hands_from_node", ({ actions }: { actions: number[] }) =>
      actions.length ? [playerView(0), playerView(1)] : [],
    )
    .answer("plugin:dialog|message", "Ok")
    .answer("get_starting_params", transformPostFlopStartingParams(defaultStartingParams()));
  configure(fake);
  const store = makeStore();
  const controller = new AppController(fake.host, store, i18n, sessionStorage);
  const metadata = () => selectSolvingMetadata(store.getState());
  const dialogs = () =>
    fake.calls.filter((c) => c.cmd === "plugin:dialog|message").map((c) => c.args.title);
  return { fake, store, controller, metadata, dialogs };
}

/** Starts the controller and lets the hand-table poll report the tables ready. */
async function started(configure?: (fake: FakeHost) => void) {
  const env = setUp(configure);
  env.controller.start();
  await vi.advanceTimersByTimeAsync(1000);
  return env;
}

/** Settles a host answer a moment later, as the host answers a build from its worker. */
const later = <T>(value: T) =>
  new Promise<T>((resolve) => {
    setTimeout(() => {
      resolve(value);
    }, 10);
  });

/**
 * The host's solver as the page meets it: a build leaves a tree not measured yet (the largest
 * double), a stop of a solver that has exited reports its figure at once, and a run ends with
 * "solver_exited" and a last report, as the host sends them.
 */
function engineHost(fake: FakeHost) {
  const engine = { figure: Number.MAX_VALUE, trains: false };
  // The host writes a figure that is no number as null.
  const finish = (exploitability: number, remainingTime: number) => {
    Object.assign(engine, { figure: exploitability, trains: false });
    fake.fire("solver_exited", true);
    fake.fire("solver_iteration_complete", {
      exploitability: Number.isNaN(exploitability) ? null : exploitability,
      remainingTime,
    });
  };
  // A run that fails reports the engine's figure, then 100 % and the error.
  const fail = () => {
    finish(NaN, 0);
    finish(100, 0);
    engine.figure = NaN;
    fake.fire("error_callback", 4);
  };
  const progress = (exploitability: number, remainingTime: number) => {
    engine.figure = exploitability;
    fake.fire("solver_iteration_complete", { exploitability, remainingTime });
  };
  fake
    .answer("build_post_flop_tree", () => {
      engine.figure = Number.MAX_VALUE;
      return later(100);
    })
    .answer("solve_post_flop", () => {
      engine.trains = true;
    })
    .answer("stop_post_flop", () => {
      if (engine.trains) return;
      // Its events reach the page after the command has gone out, as the shell's do.
      const { figure } = engine;
      setTimeout(() => {
        finish(figure, 0);
      }, 0);
    })
    .answer("get_solver_exited", () => !engine.trains)
    .answer("get_exploitability", () => engine.figure);
  return { engine, finish, fail, progress };
}

/** A build as the user starts it; the host answers it a moment later. */
async function build(controller: AppController, params = defaultStartingParams()) {
  const bytes = controller.buildPostFlopTree(params);
  await vi.advanceTimersByTimeAsync(50);
  return bytes;
}

/** What the game info shows of a tree's training: its exploitability and time left. */
const figuresShown = (store: ReturnType<typeof makeStore>) => {
  const { exploitability, timeLeft } = selectSolvingMetadata(store.getState());
  return { exploitability: exploitabilityText(exploitability), timeLeft };
};

describe("start-up", () => {
  test("issues its calls in order without waiting, once per page load", async () => {
    const { fake, controller } = setUp();
    controller.start();
    controller.start();
    expect(fake.names()).toEqual([
      "cancel_tree_size_estimation",
      "get_total_system_memory",
      "plugin:nosleep|stop",
      "cancel_tree_size_estimation",
      "plugin:os|platform",
      "generate_hand_look_up_table",
      "get_starting_params",
    ]);
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.names()).toContain("plugin:updater|check");
    // A fresh host holds no tree: nothing more is asked about it.
    expect(fake.calls.filter((c) => c.cmd === "get_hands_from_node")).toEqual([
      { cmd: "get_hands_from_node", args: { actions: [] } },
    ]);
    expect(fake.names()).not.toContain("get_solver_exited");
    expect(fake.count("look_up_table_generated")).toBe(0);
    await vi.advanceTimersByTimeAsync(3000);
    // The poll ends with the first true answer.
    expect(fake.count("look_up_table_generated")).toBe(1);
  });

  test("stores the host's parameters in page units; a malformed set changes nothing", async () => {
    const hostParams = {
      ...defaultStartingParams(),
      rake: 0.05,
      oopFlopBets: [{ value: 0.555, betType: 0 }],
    };
    const { store } = await started((fake) => fake.answer("get_starting_params", hostParams));
    const params = store.getState().solver.postFlopStartingParams;
    expect(params.rake).toBe(5);
    expect(params.oopFlopBets).toEqual([{ value: 56, betType: 0 }]);

    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const { store: other } = await started((fake) =>
      fake.answer("get_starting_params", { ...hostParams, board: "Ah Jh Td" }),
    );
    expect(other.getState().solver.postFlopStartingParams).toEqual(defaultStartingParams());
    expect(log).toHaveBeenCalledWith("get_starting_params answered no parameter set");
  });

  test("the host's spot counts as loaded once the host has answered for it, or failed to", async () => {
    const answer = deferred();
    const { store, controller } = setUp((fake) =>
      fake.answer("get_starting_params", () => answer.promise),
    );
    controller.start();
    await vi.advanceTimersByTimeAsync(1000);
    expect(selectStartingParamsLoaded(store.getState())).toBe(false);
    answer.resolve(transformPostFlopStartingParams({ ...defaultStartingParams(), startingPot: 7 }));
    await vi.advanceTimersByTimeAsync(0);
    expect(selectStartingParamsLoaded(store.getState())).toBe(true);
    expect(store.getState().solver.postFlopStartingParams.startingPot).toBe(7);

    vi.spyOn(console, "error").mockImplementation(() => {});
    const { store: failed } = await started((fake) =>
      fake.answer("get_starting_params", () => Promise.reject(new Error("gone"))),
    );
    expect(selectStartingParamsLoaded(failed.getState())).toBe(true);
  });

  test.each([
    {
      host: "fresh",
      views: [],
      exited: true,
      reported: 1.5,
      resumed: false,
      state: "idle",
      // No tree, so no figure: never 0 %, a spot solved exactly.
      exploitability: NaN,
    },
    // The engine's figure for a tree not measured yet is the largest double: shown as 100 %.
    {
      host: "built",
      views: [playerView(0)],
      exited: true,
      reported: Number.MAX_VALUE,
      resumed: true,
      state: "idle",
      exploitability: Number.MAX_VALUE,
    },
    {
      host: "built, whose figure it fails to give,",
      views: [playerView(0)],
      exited: true,
      reported: () => Promise.reject(new Error("gone")),
      resumed: true,
      state: "idle",
      exploitability: NaN,
    },
    {
      host: "solved",
      views: [playerView(0)],
      exited: true,
      reported: 0.25,
      resumed: true,
      state: "idle",
      exploitability: 0.25,
    },
    {
      host: "solving",
      views: [playerView(0)],
      exited: false,
      reported: 3.5,
      resumed: true,
      state: "solving",
      exploitability: 3.5,
    },
  ])(
    "a page loaded again on a $host host shows its tree and solving state",
    async ({ views, exited, reported, resumed, state, exploitability }) => {
      const { fake, store, metadata } = await started((f) =>
        f
          .answer("get_hands_from_node", views)
          .answer("get_solver_exited", exited)
          .answer("get_exploitability", reported),
      );
      const solver = store.getState().solver;
      expect(solver.resumedTree).toBe(resumed);
      expect(metadata().firstRunComplete).toBe(resumed);
      expect(solver.gameNodes).toHaveLength(1);
      expect(selectSolvingState(store.getState())).toBe(state);
      expect(metadata().exploitability).toBe(exploitability);
      expect(fake.count("plugin:nosleep|start") > 0).toBe(state === "solving");
      // A running solve is watched until it exits, as one started by this page.
      const polls = fake.count("get_solver_exited");
      fake.answer("get_solver_exited", true);
      await vi.advanceTimersByTimeAsync(1000);
      expect(fake.count("get_solver_exited") - polls).toBe(state === "solving" ? 1 : 0);
      expect(selectSolvingState(store.getState())).toBe("idle");
    },
  );

  test("the host's tree is read with the host's spot, however late the spot arrives", async () => {
    const spot = deferred();
    const { fake, store, controller } = setUp((f) =>
      f
        .answer("get_starting_params", () => spot.promise)
        .answer("get_hands_from_node", [playerView(0), playerView(1)]),
    );
    controller.start();
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.names()).not.toContain("get_hands_from_node");
    expect(selectStartingParamsLoaded(store.getState())).toBe(false);
    spot.resolve(
      transformPostFlopStartingParams({ ...defaultStartingParams(), effectiveStack: 90 }),
    );
    await vi.advanceTimersByTimeAsync(0);
    const nodes = store.getState().solver.gameNodes;
    expect(nodes.map((node) => ("stack" in node ? node.stack : null))).toEqual([90, 90]);
    expect(selectStartingParamsLoaded(store.getState())).toBe(true);
  });

  test("skips the update check off the desktop", async () => {
    const { fake } = await started((f) => f.answer("plugin:os|platform", "android"));
    expect(fake.names()).not.toContain("plugin:updater|check");
  });
});

describe("build", () => {
  test("while solving: stops, shows stopping until the exit arrives, then builds", async () => {
    const { fake, store, controller } = await started();
    await controller.startPostFlopSolver();
    expect(selectSolvingState(store.getState())).toBe("solving");

    const build = controller.buildPostFlopTree(defaultStartingParams());
    await vi.advanceTimersByTimeAsync(500);
    expect(fake.names()).toContain("stop_post_flop");
    expect(fake.names()).not.toContain("build_post_flop_tree");
    expect(selectSolvingState(store.getState())).toBe("stopping");
    expect(store.getState().solver.loadingEvents.buildingTree).toBe(true);

    fake.fire("solver_exited", true);
    await vi.advanceTimersByTimeAsync(50);
    expect(await build).toBe(100);
    const buildCall = fake.calls.find((c) => c.cmd === "build_post_flop_tree");
    expect(buildCall?.args.payload).toMatchObject({ allInThreshold: 0.67, mergingThreshold: 0.1 });
    expect(selectSolvingState(store.getState())).toBe("idle");
    expect(store.getState().solver.loadingEvents.buildingTree).toBe(false);
  });

  test("waits for the node refresh in flight, then builds and refreshes", async () => {
    const reply = deferred();
    const { fake, controller, store } = await started();
    fake.answer("get_hands_from_node", () => reply.promise);
    const refresh = controller.updateLatestNodes([0]);
    const build = controller.buildPostFlopTree(defaultStartingParams());
    await vi.advanceTimersByTimeAsync(500);
    expect(fake.names()).not.toContain("build_post_flop_tree");

    reply.resolve([playerView(0), playerView(1)]);
    await refresh;
    fake.answer("get_hands_from_node", [playerView(0)]);
    await vi.advanceTimersByTimeAsync(50);
    expect(await build).toBe(100);
    const names = fake.names();
    expect(names.lastIndexOf("get_hands_from_node")).toBeGreaterThan(
      names.indexOf("build_post_flop_tree"),
    );
    expect(store.getState().solver.gameNodes).toHaveLength(1);
  });

  test("waits for the hand tables before building", async () => {
    let ready = false;
    const { fake, controller } = setUp((f) => f.answer("look_up_table_generated", () => ready));
    controller.start();
    const build = controller.buildPostFlopTree(defaultStartingParams());
    await vi.advanceTimersByTimeAsync(2500);
    expect(fake.names()).not.toContain("build_post_flop_tree");
    ready = true;
    await vi.advanceTimersByTimeAsync(1000);
    expect(await build).toBe(100);
  });

  test.each([
    { bytes: 800, memory: 1000, warned: true, solving: false },
    { bytes: 799, memory: 1000, warned: false, solving: true },
    { bytes: 1, memory: "unknown", warned: true, solving: false },
  ])(
    "a tree of $bytes bytes with $memory bytes of memory: warning $warned, solving $solving",
    async ({ bytes, memory, warned, solving }) => {
      const { fake, store, controller, dialogs } = await started((f) =>
        f.answer("build_post_flop_tree", bytes).answer("get_total_system_memory", memory),
      );
      expect(await controller.buildAndSolvePostFlopTree(defaultStartingParams())).toBe(bytes);
      expect(dialogs()).toEqual(warned ? ["Over 80% of system memory used."] : []);
      expect(fake.names().includes("solve_post_flop")).toBe(solving);
      expect(store.getState().solver.solvingMetadata.running).toBe(solving);
    },
  );

  test.each([
    ["a failed build", () => 0],
    ["a malformed reply", () => "big"],
  ])("%s ends with 0, no refresh and no solving", async (_, reply) => {
    const { fake, store, controller } = await started((f) =>
      f.answer("build_post_flop_tree", reply),
    );
    vi.spyOn(console, "error").mockImplementation(() => {});
    const refreshes = fake.count("get_hands_from_node");
    expect(await controller.buildAndSolvePostFlopTree(defaultStartingParams())).toBe(0);
    expect(fake.count("get_hands_from_node")).toBe(refreshes);
    expect(fake.names()).not.toContain("solve_post_flop");
    expect(store.getState().solver.loadingEvents.buildingTree).toBe(false);
  });

  test("a spot the host refuses: its reason in the menu's dialog", async () => {
    const reason = (cmd: string) => `invalid args \`payload\` for command \`${cmd}\`: too large`;
    const refuse = (cmd: string) => () => Promise.reject(new Error(reason(cmd)));
    const { fake, store, controller } = await started((f) =>
      f
        .answer("build_post_flop_tree", refuse("build_post_flop_tree"))
        .answer("estimate_post_flop_tree_size", refuse("estimate_post_flop_tree_size")),
    );
    vi.spyOn(console, "error").mockImplementation(() => {});
    const lastDialog = () =>
      fake.calls.filter((c) => c.cmd === "plugin:dialog|message").at(-1)?.args;
    const spot = { ...defaultStartingParams(), startingPot: 7 };

    expect(await controller.buildAndSolvePostFlopTree(spot)).toBe(0);
    expect(lastDialog()).toEqual({
      title: "Keldor",
      message: "Please fix the following issues:\n\n• too large",
      kind: "info",
      buttons: "Ok",
      okLabel: "OK",
      yesLabel: "Yes",
      noLabel: "No",
    });
    expect(fake.names()).not.toContain("solve_post_flop");
    expect(store.getState().solver.loadingEvents.buildingTree).toBe(false);

    expect(await controller.estimatePostFlopMemoryUsage(spot)).toBe(0);
    expect(lastDialog()?.message).toBe("Please fix the following issues:\n\n• too large");
  });

  // A spot the host will not build, over a tree solved for a while and walked to its second node:
  // the spot shown stays the host's; a refusal leaves the host's tree as it was, a failure leaves
  // none (the host then shows no nodes).
  test.each([
    ["refuses the spot", () => Promise.reject(new Error("too large")), true],
    ["fails to build it", () => 0, false],
    ["answers what no build answers", () => "big", false],
  ])("a rebuild the host %s: the page shows the tree the host holds", async (_, answer, kept) => {
    const line = [playerView(0, [0, 30]), playerView(1, [0, 0, 40]), playerView(0)];
    let built = true;
    const { fake, store, controller, metadata } = await started((f) =>
      f
        .answer("build_post_flop_tree", ({ payload }: { payload: { startingPot: number } }) => {
          built = payload.startingPot !== 7 || kept;
          return payload.startingPot === 7 ? answer() : 100;
        })
        .answer("get_hands_from_node", ({ actions }: { actions: number[] }) =>
          built ? line.slice(0, actions.length + 1) : [],
        ),
    );
    vi.spyOn(console, "error").mockImplementation(() => {});
    await controller.buildPostFlopTree({ ...defaultStartingParams(), startingPot: 40 });
    await controller.actionOrChanceUpdated(0, 1);
    await controller.startPostFlopSolver();
    await vi.advanceTimersByTimeAsync(2000);
    fake.fire("solver_iteration_complete", { exploitability: 2.5, remainingTime: 3 });
    fake.fire("solver_exited", true);
    await vi.advanceTimersByTimeAsync(50);
    const solved = store.getState().solver;
    expect(solved.gameNodes).toHaveLength(2);
    expect(metadata()).toMatchObject({ elapsed: 2000, exploitability: 2.5, timeLeft: 3000 });

    expect(
      await controller.buildPostFlopTree({ ...solved.postFlopStartingParams, startingPot: 7 }),
    ).toBe(0);
    const shown = store.getState().solver;
    expect(shown.postFlopStartingParams).toBe(solved.postFlopStartingParams);
    expect(shown.loadingEvents.buildingTree).toBe(false);
    if (kept) {
      expect(shown.gameNodes).toBe(solved.gameNodes);
      expect([shown.gameNodeActionIdxHistory, shown.activeGameNodeIdx]).toEqual([[1], 1]);
      expect(metadata()).toMatchObject({ elapsed: 2000, exploitability: 2.5, timeLeft: 3000 });
      // Solving the kept tree further adds to its solving time.
      await controller.startPostFlopSolver();
      await vi.advanceTimersByTimeAsync(1000);
      expect(metadata().elapsed).toBe(3000);
    } else {
      expect(shown.gameNodes).toEqual([placeholderRoot()]);
      expect([shown.gameNodeActionIdxHistory, shown.activeGameNodeIdx]).toEqual([[], 0]);
      expect(metadata()).toMatchObject({ elapsed: 0, exploitability: NaN, timeLeft: 0 });
    }
  });

  // A build stops the solver first; the host answers the stop with the figure its solver held,
  // which is no figure of the new tree.
  test.each([
    { before: "a solved tree", tablesReady: true },
    { before: "nothing, the hand tables still being made", tablesReady: false },
  ])("a tree built after $before shows as not solved", async ({ tablesReady }) => {
    let ready = tablesReady;
    const { fake, store, controller } = setUp((f) =>
      f.answer("look_up_table_generated", () => ready),
    );
    const { finish } = engineHost(fake);
    controller.start();
    await vi.advanceTimersByTimeAsync(1000);
    if (tablesReady) {
      await build(controller);
      await controller.startPostFlopSolver();
      finish(0.4, 0);
      await vi.advanceTimersByTimeAsync(100);
      expect(figuresShown(store).exploitability).toBe("0.40% ");
    }
    const bytes = controller.buildPostFlopTree({ ...defaultStartingParams(), startingPot: 30 });
    await vi.advanceTimersByTimeAsync(500);
    ready = true;
    await vi.advanceTimersByTimeAsync(1000);
    expect(await bytes).toBe(100);
    expect(figuresShown(store)).toEqual({ exploitability: "100.00% ", timeLeft: 0 });
  });
});

describe("solving", () => {
  test("elapsed time adds up over solving periods and restarts with a new tree", async () => {
    const { fake, controller, metadata } = await started((f) =>
      f.answer("get_hands_from_node", [playerView(0)]),
    );
    const polls = () => fake.count("get_solver_exited");
    const asked = polls();
    await controller.startPostFlopSolver();
    await vi.advanceTimersByTimeAsync(3500);
    expect(metadata().elapsed).toBe(3000);
    expect(polls() - asked).toBe(3);

    // A stop between two ticks shows the time up to the stop, as the page keeps it.
    await controller.stopPostFlopSolver();
    fake.fire("solver_exited", true);
    expect(metadata().elapsed).toBe(3500);
    await vi.advanceTimersByTimeAsync(5000);
    expect(polls() - asked).toBe(3);
    expect(metadata().elapsed).toBe(3500);

    await controller.startPostFlopSolver();
    await vi.advanceTimersByTimeAsync(2000);
    expect(metadata().elapsed).toBe(5500);

    fake.answer("get_solver_exited", true);
    await vi.advanceTimersByTimeAsync(1000);
    expect(metadata()).toMatchObject({ exitFlag: true, running: false });
    fake.answer("get_solver_exited", false);
    await controller.buildAndSolvePostFlopTree(defaultStartingParams());
    expect(metadata().elapsed).toBe(0);
    await vi.advanceTimersByTimeAsync(1000);
    expect(metadata().elapsed).toBe(1000);
  });

  test("iteration reports set exploitability and time left, then refresh", async () => {
    const { fake, metadata } = await started();
    const refreshes = fake.count("get_hands_from_node");
    fake.fire("solver_iteration_complete", { exploitability: 1.5, remainingTime: 12 });
    await vi.advanceTimersByTimeAsync(0);
    expect(metadata()).toMatchObject({ exploitability: 1.5, timeLeft: 12000 });
    expect(fake.count("get_hands_from_node")).toBe(refreshes + 1);
    fake.fire("solver_iteration_complete", {});
    expect(metadata()).toMatchObject({ exploitability: 0, timeLeft: 0 });
  });

  test("payloads of the wrong kind change nothing", async () => {
    const { fake, store, controller, dialogs } = await started();
    await controller.startPostFlopSolver();
    const before = store.getState();
    const calls = fake.calls.length;
    fake.fire("solver_exited", "true");
    fake.fire("error_callback", "5");
    fake.fire("solver_iteration_complete", "1.5");
    fake.fire("error_callback", 9);
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState()).toBe(before);
    expect(fake.calls.length).toBe(calls);
    expect(dialogs()).toEqual([]);
  });

  test("error codes show their dialog", async () => {
    const { fake, dialogs } = await started();
    fake.fire("error_callback", 5);
    await vi.advanceTimersByTimeAsync(0);
    expect(dialogs()).toEqual(["Out Of Memory Error"]);
    const message = fake.calls.find((c) => c.cmd === "plugin:dialog|message")?.args.message;
    expect(message).toMatch(/^You have run out of available memory/);
    expect(message).not.toMatch(/\{\{/);
  });

  // The host's dialog shows the page's labels: the user's language, not the system's.
  test.each([
    ["de", "error", { buttons: "Ok", okLabel: "OK", yesLabel: "Ja", noLabel: "Nein" }],
    ["ar", "question", { buttons: "YesNo", okLabel: "حسنًا", yesLabel: "نعم", noLabel: "لا" }],
  ])("in %s the %s dialog's buttons are labelled in it", async (language, kind, labels) => {
    const { fake, controller } = await started();
    await i18n.changeLanguage(language);
    try {
      if (kind === "error") fake.fire("error_callback", 0);
      else await controller.yesNoConfirm("?");
      await vi.advanceTimersByTimeAsync(0);
      const args = fake.calls.find((c) => c.cmd === "plugin:dialog|message")?.args;
      expect(args).toMatchObject(labels);
    } finally {
      await i18n.changeLanguage("en");
    }
  });

  test("keep-awake follows every metadata update", async () => {
    const { fake, controller } = await started();
    const base = fake.calls.length;
    await controller.startPostFlopSolver();
    await vi.advanceTimersByTimeAsync(2000);
    await controller.stopPostFlopSolver();
    fake.fire("solver_exited", true);
    const keepAwake = fake
      .names()
      .slice(base)
      .filter((n) => n.startsWith("plugin:nosleep"));
    expect(keepAwake).toEqual([
      "plugin:nosleep|start",
      "plugin:nosleep|start",
      "plugin:nosleep|start",
      "plugin:nosleep|start",
      "plugin:nosleep|stop",
    ]);
  });
});

describe("node refresh", () => {
  test("overlapping refreshes: the second is dropped, not queued", async () => {
    const reply = deferred();
    const { fake, controller, store } = await started();
    fake.answer("get_hands_from_node", () => reply.promise);
    const before = fake.count("get_hands_from_node");
    const first = controller.updateLatestNodes([0]);
    await controller.updateLatestNodes([1]);
    expect(fake.count("get_hands_from_node")).toBe(before + 1);
    reply.resolve([playerView(0), playerView(1)]);
    await first;
    expect(store.getState().solver.gameNodes).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(5000);
    expect(fake.count("get_hands_from_node")).toBe(before + 1);
  });

  test("the exit waits for the refresh in flight, then fetches the final strategy", async () => {
    const reply = deferred();
    const { fake, controller } = await started();
    fake.answer("get_hands_from_node", () => reply.promise);
    await controller.startPostFlopSolver();
    fake.fire("solver_iteration_complete", { exploitability: 3, remainingTime: 1 });
    const before = fake.count("get_hands_from_node");
    fake.fire("solver_exited", true);
    await vi.advanceTimersByTimeAsync(200);
    expect(fake.count("get_hands_from_node")).toBe(before);
    reply.resolve([playerView(0)]);
    await vi.advanceTimersByTimeAsync(50);
    expect(fake.count("get_hands_from_node")).toBe(before + 1);
  });

  test("an empty or malformed reply keeps the strip; the first real one completes the first run", async () => {
    const { fake, controller, store, metadata } = await started();
    const strip = store.getState().solver.gameNodes;
    for (const reply of [[], null, [{ playerAction: { player: 0 } }], "[]"]) {
      fake.answer("get_hands_from_node", reply);
      await controller.updateLatestNodes([0]);
    }
    expect(store.getState().solver.gameNodes).toBe(strip);
    expect(metadata().firstRunComplete).toBe(false);
    fake.answer("get_hands_from_node", [playerView(0), chanceView()]);
    await controller.updateLatestNodes([0]);
    expect(metadata().firstRunComplete).toBe(true);
    expect(store.getState().solver.gameNodes).toHaveLength(2);
  });

  test("choosing at a node cuts the path there and activates the next player node", async () => {
    const { fake, controller, store } = await started();
    store.dispatch({ type: "solver/setGameNodeActionIdxHistory", payload: [1, 5, 9] });
    await controller.actionOrChanceUpdated(0, 2);
    expect(store.getState().solver.gameNodeActionIdxHistory).toEqual([2]);
    const refresh = fake.calls.filter((c) => c.cmd === "get_hands_from_node").at(-1);
    expect(refresh?.args).toEqual({ actions: [2] });
    expect(store.getState().solver.activeGameNodeIdx).toBe(1);
  });

  test("a choice made while a refresh is in flight is fetched after it, not dropped", async () => {
    const reply = deferred();
    const { fake, controller, store } = await started();
    fake.answer("get_hands_from_node", () => reply.promise);
    store.dispatch({ type: "solver/setGameNodeActionIdxHistory", payload: [1] });
    const select = controller.setGameNodeActive(0);
    fake.answer("get_hands_from_node", [playerView(0), playerView(1), playerView(0)]);
    const choice = controller.actionOrChanceUpdated(1, 2);
    reply.resolve([playerView(0), playerView(1)]);
    await vi.advanceTimersByTimeAsync(200);
    await Promise.all([select, choice]);
    const refresh = fake.calls.filter((c) => c.cmd === "get_hands_from_node").at(-1);
    expect(refresh?.args).toEqual({ actions: [1, 2] });
    expect(store.getState().solver.gameNodes).toHaveLength(3);
    expect(store.getState().solver.activeGameNodeIdx).toBe(2);
  });
});

describe("quick choices", () => {
  // Path → the views the host answers along it; a player node after each step, the next node's
  // player telling the paths apart.
  const along = (actions: number[]) => [playerView(0), ...actions.map((a) => playerView(a % 2))];

  test("only the last is asked for after the refresh in flight, whose answer is not shown", async () => {
    const inFlight = deferred();
    const { fake, controller, store } = await started();
    const before = fake.count("get_hands_from_node");
    fake.answer("get_hands_from_node", () => inFlight.promise);
    const strips: unknown[] = [store.getState().solver.gameNodes];
    store.subscribe(() => {
      const { gameNodes } = store.getState().solver;
      if (strips.at(-1) !== gameNodes) strips.push(gameNodes);
    });
    const first = controller.actionOrChanceUpdated(0, 0);
    fake.answer("get_hands_from_node", ({ actions }: { actions: number[] }) =>
      later(along(actions)),
    );
    const rest = [2, 1, 2, 1].map((k) => controller.actionOrChanceUpdated(0, k));
    inFlight.resolve(along([0]));
    await vi.advanceTimersByTimeAsync(500);
    await Promise.all([first, ...rest]);
    const asked = fake.calls.filter((c) => c.cmd === "get_hands_from_node").slice(before);
    expect(asked.map((c) => c.args)).toEqual([{ actions: [0] }, { actions: [1] }]);
    const { solver } = store.getState();
    expect(solver.gameNodeActionIdxHistory).toEqual([1]);
    // The strip changed once, to the last path's nodes.
    expect(strips).toHaveLength(2);
    expect(strips[1]).toBe(solver.gameNodes);
    expect(solver.gameNodes.map((node) => (node as { player?: number }).player)).toEqual([0, 1]);
    expect(solver.activeGameNodeIdx).toBe(1);
  });

  test("a refresh in flight when a choice is made is not shown over it", async () => {
    const inFlight = deferred();
    const { fake, controller, store } = await started();
    store.dispatch({ type: "solver/setGameNodeActionIdxHistory", payload: [0] });
    fake.answer("get_hands_from_node", () => inFlight.promise);
    const periodic = controller.updateLatestNodes();
    fake.answer("get_hands_from_node", ({ actions }: { actions: number[] }) =>
      later(along(actions)),
    );
    const choice = controller.actionOrChanceUpdated(0, 1);
    inFlight.resolve(along([0, 0]));
    await vi.advanceTimersByTimeAsync(5);
    await periodic;
    expect(store.getState().solver.gameNodes).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(500);
    await choice;
    expect(store.getState().solver.gameNodes.map((n) => (n as { player?: number }).player)).toEqual(
      [0, 1],
    );
  });
});

describe("update", () => {
  const found = { version: "4.1.0", notes: "" };

  test("downloads with progress, then restarts", async () => {
    const { fake, store } = await started((f) =>
      f
        .answer("plugin:updater|check", found)
        .answer("plugin:dialog|message", "Yes")
        .answer("plugin:updater|download_and_install", () => {
          f.fire("update_progress", { event: "Started", data: { contentLength: 200 } });
          f.fire("update_progress", { event: "Progress", data: { chunkLength: 50 } });
          f.fire("update_progress", { event: "Progress", data: { chunkLength: "50" } });
          f.fire("update_progress", "Progress");
          f.fire("update_progress", { event: "Finished" });
          return null;
        }),
    );
    expect(store.getState().solver.updating).toBe(25);
    expect(fake.names()).toContain("plugin:process|restart");
  });

  test.each([
    ["gone at the second check", { second: null, install: null }, []],
    ["failing to install", { second: found, install: "throw" }, ["Keldor"]],
  ])("an update %s", async (_, { second, install }, dialogsAfterYes) => {
    let checks = 0;
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { fake, store, dialogs } = await started((f) =>
      f
        .answer("plugin:updater|check", () => (++checks === 1 ? found : second))
        .answer("plugin:dialog|message", "Yes")
        .answer("plugin:updater|download_and_install", () => {
          f.fire("update_progress", { event: "Started", data: { contentLength: 10 } });
          f.fire("update_progress", { event: "Progress", data: { chunkLength: 5 } });
          if (install === "throw") throw new Error("signature mismatch");
          return null;
        }),
    );
    await vi.advanceTimersByTimeAsync(0);
    expect(dialogs().slice(1)).toEqual(dialogsAfterYes);
    expect(fake.names()).not.toContain("plugin:process|restart");
    expect(store.getState().solver.updating).toBe(0);
  });
});

describe("reload", () => {
  // A turn line: check, check, the river card, a bet, and the in-position player facing it.
  const RIVER = 1; // 2c, on no board of the page's spot
  const PATH = [0, 0, RIVER, 1];
  const LINE = [
    playerView(0, [0, 30]),
    playerView(1, [0, 30]),
    chanceView(),
    playerView(0, [0, 40]),
    playerView(1, [0, 0, 100]),
  ];
  // Every field away from its first value.
  const VIEW: SolutionView = {
    matrixMode: 5,
    matrixView: "WEIGHTED",
    mainOption: "EQUITY_CHART",
    chartMode: "EQR",
    pocketView: "TABLE",
    madeView: "DRAWS_AND_COMBOS",
    lowerOption: "ACTIONS",
    infoItem: "elapsed",
  };
  const spotOf = (startingPot: number) =>
    transformPostFlopStartingParams({ ...defaultStartingParams(), startingPot });

  /** A host holding a tree along `line`, built from a spot with the given pot. */
  function hostWithTree(fake: FakeHost, line: () => NodeView[], pot = 25) {
    return fake
      .answer("get_starting_params", spotOf(pot))
      .answer("get_hands_from_node", ({ actions }: { actions: number[] }) =>
        line().slice(0, actions.length + 1),
      );
  }

  /** The page loaded again over the same host and storage: a fresh store and controller. */
  async function reloaded(fake: FakeHost) {
    const store = makeStore();
    new AppController(fake.host, store, i18n, sessionStorage).start();
    const before = fake.calls.length;
    await vi.advanceTimersByTimeAsync(1000);
    const walked = fake.calls
      .slice(before)
      .filter((c) => c.cmd === "get_hands_from_node")
      .map((c) => c.args.actions);
    return { store, solver: store.getState().solver, view: store.getState().view, walked };
  }

  /** A page that walked the line, selected its first river node and chose every view. */
  async function walkedPage(line: () => NodeView[]) {
    const env = await started((f) => hostWithTree(f, line));
    for (const [i, choice] of PATH.entries()) await env.controller.actionOrChanceUpdated(i, choice);
    await env.controller.setGameNodeActive(3);
    env.store.dispatch(setSolutionView(VIEW));
    return env;
  }

  test("comes back to the path, the selected node and every view, walking it as clicks do", async () => {
    const { fake, store } = await walkedPage(() => LINE);
    const { solver, view, walked } = await reloaded(fake);
    expect(solver.gameNodeActionIdxHistory).toEqual(PATH);
    expect(solver.gameNodes).toEqual(store.getState().solver.gameNodes);
    expect(solver.activeGameNodeIdx).toBe(3);
    expect(view).toEqual(VIEW);
    expect(walked).toEqual([[], [0], [0, 0], [0, 0, RIVER], PATH]);
    expect(solver.resumedTree).toBe(true);
  });

  // The page loaded again after 9 s of solving, or 4 s into a second solve, shows its time a
  // second later (the reload's own wait), and a second after that.
  test.each([
    { during: "a stop", solving: false, pot: 25, elapsed: [9000, 9000] },
    { during: "a solve", solving: true, pot: 25, elapsed: [14000, 15000] },
    { during: "a solve of another tree", solving: true, pot: 30, elapsed: [1000, 2000] },
  ])("the solving time goes on after $during", async ({ solving, pot, elapsed }) => {
    const { fake, controller } = await started((f) => hostWithTree(f, () => LINE));
    await controller.startPostFlopSolver();
    await vi.advanceTimersByTimeAsync(9000);
    await controller.stopPostFlopSolver();
    fake.fire("solver_exited", true);
    if (solving) {
      await controller.startPostFlopSolver();
      await vi.advanceTimersByTimeAsync(4000);
    }
    fake.answer("get_solver_exited", !solving).answer("get_starting_params", spotOf(pot));
    const { store } = await reloaded(fake);
    const shown = () => selectSolvingMetadata(store.getState()).elapsed;
    expect(shown()).toBe(elapsed[0]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(shown()).toBe(elapsed[1]);
  });

  // The page loaded again in each state of the host's tree shows the figures it showed before;
  // a page that was not there to see a run end shows the host's figure.
  type Engine = ReturnType<typeof engineHost>;
  interface FiguresCase {
    state: string;
    /** What the user and the host did after the build. */
    go?: (engine: Engine, controller: AppController) => void;
    /** What the host did while no page was there. */
    between?: (engine: Engine, fake: FakeHost) => void;
    shown: [string, number];
  }
  const solving = (e: Engine) => {
    e.progress(2.5, 30);
  };
  test.each<FiguresCase>([
    { state: "built, not solved", shown: ["100.00% ", 0] },
    { state: "training", go: solving, shown: ["2.50% ", 30000] },
    {
      state: "stopped",
      go: (e, controller) => {
        solving(e);
        void controller.stopPostFlopSolver();
        e.finish(2.4, 12);
      },
      shown: ["2.40% ", 12000],
    },
    {
      state: "finished",
      go: (e) => {
        solving(e);
        e.finish(0.4, 0);
      },
      shown: ["0.40% ", 0],
    },
    {
      state: "failed",
      go: (e) => {
        solving(e);
        e.fail();
      },
      shown: ["100.00% ", 0],
    },
    {
      state: "finished while no page was there",
      go: solving,
      between: (e) => {
        Object.assign(e.engine, { figure: 0.4, trains: false });
      },
      shown: ["0.40% ", 0],
    },
    {
      state: "built again while no page was there",
      go: (e) => {
        solving(e);
        e.finish(0.4, 0);
      },
      between: (e, fake) => {
        e.engine.figure = Number.MAX_VALUE;
        fake.answer("get_starting_params", spotOf(30));
      },
      shown: ["100.00% ", 0],
    },
  ])("shows the game info's figures of a tree $state", async ({ go, between, shown }) => {
    const env = await started((f) => hostWithTree(f, () => LINE));
    const engine = engineHost(env.fake);
    await build(env.controller);
    if (go) {
      await env.controller.startPostFlopSolver();
      go(engine, env.controller);
    }
    await vi.advanceTimersByTimeAsync(100);
    const expected = { exploitability: shown[0], timeLeft: shown[1] };
    if (!between) expect(figuresShown(env.store)).toEqual(expected);
    between?.(engine, env.fake);
    const { store } = await reloaded(env.fake);
    expect(figuresShown(store)).toEqual(expected);
  });

  test.each([
    {
      change: "another tree was built",
      between: (fake: FakeHost) => fake.answer("get_starting_params", spotOf(30)),
      walked: [[]],
    },
    {
      change: "the tree no longer offers the bet",
      between: (_: FakeHost, setLine: (line: NodeView[]) => void) => {
        setLine(LINE.map((node, i) => (i === 3 ? playerView(0, [0]) : node)));
      },
      // The walk stops before asking for a path the tree does not offer.
      walked: [[], [0], [0, 0], [0, 0, RIVER]],
    },
    {
      change: "the same spot was being built again",
      between: (fake: FakeHost, _: unknown, controller: AppController) => {
        fake.answer("build_post_flop_tree", () => new Promise(() => {}));
        void controller.buildPostFlopTree(defaultStartingParams());
      },
      walked: [[]],
    },
  ])("starts at the root when $change, the views kept", async ({ between, walked }) => {
    let line = LINE;
    const { fake, controller } = await walkedPage(() => line);
    between(
      fake,
      (changed) => {
        line = changed;
      },
      controller,
    );
    await vi.advanceTimersByTimeAsync(100);
    const page = await reloaded(fake);
    expect(page.solver.gameNodeActionIdxHistory).toEqual([]);
    expect(page.solver.gameNodes).toHaveLength(1);
    expect(page.solver.activeGameNodeIdx).toBe(0);
    expect(page.view).toEqual(VIEW);
    expect(page.walked).toEqual(walked);
  });
});
