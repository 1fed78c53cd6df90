import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { i18n as I18n } from "i18next";
import { afterEach, beforeAll, describe, expect, test, vi } from "vitest";
import { App } from "./App";
import { AppController } from "./app/AppController";
import { defaultStartingParams } from "./app/defaults";
import {
  initialSolvingMetadata,
  setSolvingMetadata,
  startingParamsLoaded,
  treeResumed,
} from "./app/solverSlice";
import { makeStore } from "./app/store";
import { deferred, FakeHost, silenceFakeHosts } from "./app/testing/fakeHost";
import { playerView } from "./app/testing/nodeViews";
import { renderWithProviders } from "./app/testing/renderWithProviders";
import { transformPostFlopStartingParams } from "./app/units";
import { createI18n } from "./i18n";

let i18n: I18n;
beforeAll(async () => {
  // jsdom lays nothing out, so it has no element scrolling; the strips only ask for it.
  Element.prototype.scrollTo = () => undefined;
  i18n = await createI18n();
  await i18n.changeLanguage("en");
});

function resize(width: number, height: number) {
  act(() => {
    Object.assign(window, { innerWidth: width, innerHeight: height });
    window.dispatchEvent(new Event("resize"));
  });
}

afterEach(() => {
  vi.restoreAllMocks();
});

const lowerBar = () => screen.queryByRole("tab", { name: "Pocket Hands" });

describe("page frame", () => {
  test("the window's size picks the wide layout, the narrow one or the height notice", () => {
    resize(1800, 1000);
    renderWithProviders(<App />, { i18n });
    expect(screen.getByText("Elapsed")).toBeTruthy();
    expect(lowerBar()).toBeNull();

    resize(1000, 540);
    expect(screen.queryByText("Elapsed")).toBeNull();
    expect(screen.getByText("Time Left")).toBeTruthy();

    resize(999, 700);
    expect(lowerBar()).toBeTruthy();
    expect(screen.getByRole("combobox", { name: "Exploitability" })).toBeTruthy();

    resize(999, 474);
    expect(screen.getByText("Your device height is too small!")).toBeTruthy();
    expect(lowerBar()).toBeNull();

    resize(500, 650);
    expect(lowerBar()).toBeTruthy();
  });

  test("the frame is marked while a spot trains, so its figures change without animating", () => {
    resize(1800, 1000);
    const { container, store } = renderWithProviders(<App />, { i18n });
    const marked = () => container.querySelector("[data-training]") !== null;
    expect(marked()).toBe(false);
    const solving = { ...initialSolvingMetadata, running: true, exitFlag: false };
    act(() => {
      store.dispatch(setSolvingMetadata(solving));
    });
    expect(marked()).toBe(true);
    act(() => {
      store.dispatch(setSolvingMetadata({ ...solving, running: false, exitFlag: true }));
    });
    expect(marked()).toBe(false);
  });

  test("the narrow layout switches its lower panel and opens the range compare as a sheet", async () => {
    resize(700, 900);
    renderWithProviders(<App />, { i18n });
    const user = userEvent.setup();
    expect(screen.getByRole("tab", { name: "Squares" })).toBeTruthy();

    await user.click(screen.getByRole("tab", { name: "Made Hands" }));
    expect(screen.queryByRole("tab", { name: "Squares" })).toBeNull();
    expect(screen.getByText("Draws & Combos")).toBeTruthy();

    await user.click(screen.getByRole("tab", { name: "Actions" }));
    expect(screen.queryByText("Draws & Combos")).toBeNull();
    expect(screen.getAllByText(/Combos$/).length).toBeGreaterThan(0);

    const ranges = screen.getByRole("dialog", { name: "Ranges", hidden: true });
    expect(within(ranges).queryByText("In-Position")).toBeNull();
    await user.click(screen.getByRole("tab", { name: "Ranges" }));
    expect(within(ranges).getAllByText("In-Position").length).toBeGreaterThan(0);
    expect(screen.getByRole("tab", { name: "Hands" }).getAttribute("aria-selected")).toBe("true");
  });
});

describe("set-up menu", () => {
  const menu = () => screen.getByLabelText("Game Set-Up");

  test("opens with the page, and closes by itself when the host already holds a tree", async () => {
    resize(1800, 1000);
    const { store } = renderWithProviders(<App />, { i18n });
    expect(menu().getAttribute("aria-hidden")).toBe("false");

    act(() => {
      store.dispatch(treeResumed());
    });
    expect(menu().getAttribute("aria-hidden")).toBe("true");
    // "New" still opens it.
    await userEvent.setup().click(screen.getByRole("button", { name: "New" }));
    expect(menu().getAttribute("aria-hidden")).toBe("false");
  });

  // The host turns a spot away by refusing it (its reason in the menu's dialog) or by failing to
  // build it (its error event); either way the pot of 9999 is what it will not take.
  test.each([
    ["refuses", () => Promise.reject(new Error("Starting Pot - too large")), "too large"],
    ["fails to build", (fake: FakeHost) => (fake.fire("error_callback", 0), 0), "Tree Build Error"],
  ])(
    "a spot the host %s: the menu keeps every typed text, and with the pot corrected it builds",
    async (_, turnAway, shown) => {
      resize(1800, 1000);
      vi.spyOn(console, "error").mockImplementation(() => {});
      const fake = new FakeHost();
      let hostSpot = transformPostFlopStartingParams(defaultStartingParams());
      let built = false;
      fake
        .answer("plugin:os|platform", "linux")
        .answer("get_total_system_memory", 1e12)
        .answer("get_starting_params", () => hostSpot)
        .answer("build_post_flop_tree", ({ payload }: { payload: typeof hostSpot }) => {
          if (payload.startingPot === 9999) return turnAway(fake);
          [hostSpot, built] = [payload, true];
          return 100;
        })
        .answer("get_hands_from_node", () => (built ? [playerView(0)] : []));
      const store = makeStore();
      store.dispatch(startingParamsLoaded());
      const controller = new AppController(fake.host, store, i18n, null);
      controller.lookUpTableBuilt = true;
      controller.addEventListeners();
      renderWithProviders(<App />, { i18n, store, controller });
      const user = userEvent.setup();
      const gameInfoBoard = () =>
        screen.getByText("Elapsed").closest('[class*="info"]')?.firstChild;
      const dialogs = () => fake.calls.filter((c) => c.cmd === "plugin:dialog|message");

      await user.click(screen.getByText("Build Tree Only"));
      await waitFor(() => {
        expect(menu().getAttribute("aria-hidden")).toBe("true");
      });
      const builtBoard = gameInfoBoard()?.textContent;
      await user.click(screen.getByRole("button", { name: "New" }));

      const typed = [
        ["Starting Pot", "9999"],
        ["Smallest Stack", "120"],
        ["Rake", "2,5"],
        ["Rake Cap", "3"],
        ["Merging Threshold", "07"],
        ["Target Exploitability", "5."],
        ["Allowed Bets 1", "040"],
      ] as const;
      const field = (name: string) =>
        screen.getAllByRole<HTMLInputElement>("textbox", { name })[0] as HTMLInputElement;
      for (const [name, keys] of typed) {
        await user.clear(field(name));
        await user.type(field(name), keys);
      }
      const board = screen.getByText("Board Settings").closest("section") as HTMLElement;
      await user.click(within(board).getByText("Clear"));
      await user.click(within(board).getByText("Select Board"));
      const picker = screen.getByRole("dialog", { name: "Select Board" });
      for (const card of [1, 6, 11])
        await user.click(picker.querySelector(`[data-card="${card}"]`) as HTMLElement);
      await user.click(within(picker).getByText("Continue"));
      const typedBoard = board.textContent;

      await user.click(screen.getByText("Build Tree Only"));
      await waitFor(() => {
        expect(JSON.stringify(dialogs().at(-1)?.args)).toContain(shown);
      });
      expect(menu().getAttribute("aria-hidden")).toBe("false");
      expect(typed.map(([name]) => field(name).value)).toEqual(typed.map(([, keys]) => keys));
      expect(board.textContent).toBe(typedBoard);
      // Behind the menu, the page goes on showing the host's spot, not the one it turned away.
      expect(gameInfoBoard()?.textContent).toBe(builtBoard);

      await user.clear(field("Starting Pot"));
      await user.type(field("Starting Pot"), "40");
      await user.click(screen.getByText("Build Tree Only"));
      await waitFor(() => {
        expect(menu().getAttribute("aria-hidden")).toBe("true");
      });
      expect(hostSpot).toMatchObject({
        startingPot: 40,
        effectiveStack: 120,
        rake: 0.025,
        rakeCap: 3,
        mergingThreshold: 0.07,
        targetExploitability: 5,
        board: [1, 6, 11],
        oopFlopBets: [{ value: 0.4, betType: 0 }],
      });
      expect(gameInfoBoard()?.textContent).not.toBe(builtBoard);
    },
  );
});

describe("a page loaded again", () => {
  // Until the host has answered for its spot and its tree, the page shows nothing of its own
  // spot: the host may hold a tree, solving or solved. The set-up menu shows that it waits.
  test.each([
    {
      host: "holds a tree in training",
      views: [playerView(0)],
      after: () => screen.getAllByText("2.50% Of Pot"),
    },
    {
      host: "holds no tree",
      views: [],
      after: () => screen.getAllByRole("textbox", { name: "Starting Pot" }),
    },
  ])("waits while the host $host, then shows what the host holds", async ({ views, after }) => {
    resize(1800, 1000);
    const tree = deferred();
    const fake = new FakeHost()
      .answer("plugin:os|platform", "linux")
      .answer("look_up_table_generated", true)
      .answer("get_starting_params", transformPostFlopStartingParams(defaultStartingParams()))
      .answer("get_hands_from_node", () => tree.promise)
      .answer("get_solver_exited", false)
      .answer("get_exploitability", 2.5);
    const store = makeStore();
    const controller = new AppController(fake.host, store, i18n, null);
    renderWithProviders(<App />, { i18n, store, controller });
    act(() => {
      controller.start();
    });
    await waitFor(() => {
      expect(fake.names()).toContain("get_hands_from_node");
    });
    const waiting = () => screen.queryByRole("progressbar");
    expect(waiting()).toBeTruthy();
    for (const shown of ["Exploitability", "Elapsed", "Solve", "New", "OOP"])
      expect(screen.queryByText(shown)).toBeNull();
    expect(screen.queryByRole("textbox")).toBeNull();

    tree.resolve(views);
    await waitFor(() => {
      expect(waiting()).toBeNull();
    });
    expect(after().length).toBeGreaterThan(0);
    const menuOpen = screen.getByLabelText("Game Set-Up").getAttribute("aria-hidden") === "false";
    expect(menuOpen).toBe(views.length === 0);
    // A poll of the solve's exit runs while it trains.
    fake.answer("get_solver_exited", true);
  });
});

describe("a reload with the set-up menu open", () => {
  const menu = () => screen.getByLabelText("Game Set-Up");
  const field = (name: string) =>
    screen.getAllByRole<HTMLInputElement>("textbox", { name })[0] as HTMLInputElement;
  const section = (title: string) => screen.getByText(title).closest("section") as HTMLElement;
  // Every kind of input, each away from the host's spot: numbers (one the field cannot read),
  // sizes, a switch, the board and a range.
  const TYPED = [
    ["Starting Pot", "9999"],
    ["Smallest Stack", "120"],
    ["Rake", "2.5"],
    ["Rake Cap", "3"],
    ["Merging Threshold", ""],
    ["Target Exploitability", "0.3"],
    ["Allowed Bets 1", "40"],
    ["Allowed Raises 1", "130"],
  ] as const;

  async function typeEverything() {
    const user = userEvent.setup();
    for (const [name, keys] of TYPED) {
      await user.clear(field(name));
      if (keys) await user.type(field(name), keys);
    }
    await user.click(screen.getAllByRole("switch", { name: "Add All-In" })[1] as HTMLElement);
    await user.click(within(section("Board Settings")).getByText("Clear"));
    await user.click(screen.getByText("Select Board"));
    const picker = screen.getByRole("dialog", { name: "Select Board" });
    for (const card of [1, 6, 11])
      await user.click(picker.querySelector(`[data-card="${card}"]`) as HTMLElement);
    await user.click(within(picker).getByText("Continue"));
    await user.click(screen.getAllByText("Select Range")[1] as HTMLElement);
    fireEvent.change(screen.getByRole("slider", { name: "Highest percent" }), {
      target: { value: "20" },
    });
    await user.click(screen.getByText("Continue"));
  }

  /** What the menu shows of the spot. */
  const shownSpot = () => ({
    fields: TYPED.map(([name]) => [field(name).value, field(name).getAttribute("aria-invalid")]),
    switches: screen.getAllByRole("switch").map((s) => s.getAttribute("aria-checked")),
    board: section("Board Settings").textContent,
    ranges: [section("Out-Of-Position Settings"), section("In-Position Settings")].map(
      (s) => s.querySelector("[title]")?.textContent,
    ),
  });

  const gameInfo = () => ({
    exploitability: screen.getByText("Exploitability").nextElementSibling?.textContent,
    board: screen.getByText("Elapsed").closest('[class*="info"]')?.firstChild?.textContent,
  });

  /** A page over `fake` and the session's storage, started as the window starts it. */
  async function page(fake: FakeHost) {
    const store = makeStore();
    const controller = new AppController(fake.host, store, i18n, sessionStorage);
    renderWithProviders(<App />, { i18n, store, controller });
    act(() => {
      controller.start();
    });
    controller.lookUpTableBuilt = true;
    await waitFor(() => {
      expect(screen.queryByRole("progressbar")).toBeNull();
    });
    return store;
  }

  /** The page's process ends and the window loads the page again; the host lives on. */
  async function reload(fake: FakeHost) {
    silenceFakeHosts();
    cleanup();
    return page(fake);
  }

  // The host holds a tree solved to 0.25 %, built from its own spot. A failed build leaves it
  // none, after the stop before the build has reported the old tree's figure.
  test.each([
    { build: "not built", fails: false, exploitability: "0.25% Of Pot" },
    { build: "that fails to build", fails: true, exploitability: "– Of Pot" },
  ])(
    "a spot typed, $build: the menu comes back with it, over the host's tree as it was",
    async ({ fails, exploitability }) => {
      resize(1800, 1000);
      sessionStorage.clear();
      vi.spyOn(console, "error").mockImplementation(() => {});
      const fake = new FakeHost();
      let tree = true;
      fake
        .answer("plugin:os|platform", "linux")
        .answer("look_up_table_generated", true)
        .answer("get_total_system_memory", 1e12)
        .answer("get_starting_params", transformPostFlopStartingParams(defaultStartingParams()))
        .answer("get_hands_from_node", () => (tree ? [playerView(0)] : []))
        .answer("get_solver_exited", true)
        .answer("get_exploitability", () => (tree ? 0.25 : null))
        .answer("stop_post_flop", () => {
          setTimeout(() => {
            fake.fire("solver_exited", true);
            fake.fire("solver_iteration_complete", { exploitability: 0.25, remainingTime: 0 });
          }, 0);
        })
        // The host answers from its worker, after the stop's events.
        .answer("build_post_flop_tree", async () => {
          await new Promise((resolve) => setTimeout(resolve, 10));
          tree = false;
          fake.fire("error_callback", 5);
          return 0;
        });
      const store = await page(fake);
      await waitFor(() => {
        expect(menu().getAttribute("aria-hidden")).toBe("true");
      });
      const built = gameInfo();
      expect(built.exploitability).toBe("0.25% Of Pot");
      const user = userEvent.setup();
      await user.click(screen.getByRole("button", { name: "New" }));
      await typeEverything();
      const typed = shownSpot();
      expect(typed.fields[0]).toEqual(["9999", "false"]);
      expect(typed.fields[4]).toEqual(["", "true"]);

      if (fails) {
        // A spot the menu's validation lets through: a field it cannot read is refused there.
        await user.type(field("Merging Threshold"), "7");
        await user.click(screen.getByText("Build Tree Only"));
        await waitFor(() => {
          expect(fake.count("plugin:dialog|message")).toBe(1);
          expect(store.getState().solver.loadingEvents.buildingTree).toBe(false);
        });
        expect(gameInfo().exploitability).toBe(exploitability);
        await user.clear(field("Merging Threshold"));
      }
      await reload(fake);
      expect(menu().getAttribute("aria-hidden")).toBe("false");
      expect(shownSpot()).toEqual(typed);
      expect(gameInfo()).toEqual({ ...built, exploitability });

      // Edits abandoned by closing the menu stay lost at its next opening.
      if (fails) return;
      await user.click(within(menu()).getByRole("button", { name: "Close" }));
      await user.click(screen.getByRole("button", { name: "New" }));
      expect(field("Starting Pot").value).toBe("25");
    },
  );
});
