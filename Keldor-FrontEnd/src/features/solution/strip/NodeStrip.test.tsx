import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { i18n as I18n } from "i18next";
import { beforeAll, describe, expect, test } from "vitest";
import { AppController } from "../../../app/AppController";
import { defaultStartingParams } from "../../../app/defaults";
import type { NodeView } from "../../../app/hostTypes";
import {
  selectGameNodeActionIdxHistory,
  setGameNodeActionIdxHistory,
  setPostFlopStartingParams,
} from "../../../app/solverSlice";
import { makeStore } from "../../../app/store";
import { FakeHost } from "../../../app/testing/fakeHost";
import { chanceView, playerView } from "../../../app/testing/nodeViews";
import { renderWithProviders } from "../../../app/testing/renderWithProviders";
import { createI18n } from "../../../i18n";
import { pickerBlockedCards } from "./chancePicker";
import { NarrowStrip } from "./NarrowStrip";
import { NodeStrip } from "./NodeStrip";

let i18n: I18n;
// Every scroll the strips ask for, with the element asked.
const scrolls: { el: Element; to: unknown }[] = [];
beforeAll(async () => {
  Element.prototype.scrollTo = function (this: Element, to?: unknown) {
    scrolls.push({ el: this, to });
  };
  i18n = await createI18n();
  await i18n.changeLanguage("en");
});

// Flop 2c 2d 2s, pot 25, stacks 50: OOP checks or bets 10, IP checks or bets 20, then the turn.
const BOARD = [1, 2, 3];
const LINE: NodeView[] = [
  playerView(0, [0, 10]),
  playerView(1, [0, 20]),
  chanceView(),
  playerView(0, [0, 15]),
  playerView(1, [0, 30]),
  chanceView(),
];

async function renderStrip(path: number[], narrow = false) {
  const fake = new FakeHost().answer("get_hands_from_node", ({ actions }: { actions: number[] }) =>
    LINE.slice(0, actions.length + 1),
  );
  const store = makeStore();
  store.dispatch(setPostFlopStartingParams({ ...defaultStartingParams(), board: BOARD }));
  store.dispatch(setGameNodeActionIdxHistory(path));
  const controller = new AppController(fake.host, store, i18n, null);
  await controller.updateLatestNodes();
  const strip = narrow ? <NarrowStrip /> : <NodeStrip height={200} windowHeight={1000} />;
  renderWithProviders(strip, { i18n, store, controller });
  const requested = () =>
    fake.calls.filter((c) => c.cmd === "get_hands_from_node").map((c) => c.args.actions);
  return { store, requested, user: userEvent.setup() };
}

describe("node strip", () => {
  test("chance nodes show the pot when the card comes and their street", async () => {
    await renderStrip([1, 1, 40, 1, 0]);
    expect(screen.getByText("55")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Select Turn" })).toBeTruthy();
    expect(screen.getByText("70")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Select River" })).toBeTruthy();
  });

  test("choosing an action at an earlier node cuts the path there", async () => {
    const { store, requested, user } = await renderStrip([1, 1, 40, 1]);
    const root = screen.getAllByText("OOP")[0]?.closest("div")?.parentElement;
    if (!root) throw new Error("no root card");
    await user.click(within(root).getByText("Check"));
    await waitFor(() => {
      expect(selectGameNodeActionIdxHistory(store.getState())).toEqual([0]);
    });
    expect(requested().at(-1)).toEqual([0]);
  });

  test("a new chance node at the end opens the card picker without the board", async () => {
    const { user } = await renderStrip([1]);
    await user.click(screen.getAllByText("Check")[1] ?? document.body);
    const picker = await screen.findByRole("dialog", { name: "Select Turn" });
    const card = (value: number) => picker.querySelector(`[data-card="${value}"]`);
    expect(BOARD.map((c) => card(c)?.hasAttribute("disabled"))).toEqual([true, true, true]);
    expect(card(4)?.hasAttribute("disabled")).toBe(false);
  });
});

test("the narrow node list opens on the last node, not on the active one", async () => {
  const { user } = await renderStrip([1, 1, 40, 1, 0], true);
  await user.click(screen.getByTestId("node-strip"));
  const list = scrolls.filter(({ el }) => el.className.includes("listScroller"));
  expect(list.length).toBeGreaterThan(0);
  expect(list.at(-1)?.to).toEqual({ top: list.at(-1)?.el.scrollHeight });
});

test("the river picker also blocks the turn card dealt before it", () => {
  const nodes = LINE.map((view, i) =>
    "chance" in view
      ? { kind: 1 as const, pot: 0, round: i < 3 ? ("Turn" as const) : ("River" as const) }
      : { kind: 2 as const },
  );
  expect(pickerBlockedCards(BOARD, nodes, [1, 1, 40, 1, 0], 2)).toEqual([1, 2, 3, 40]);
  expect(pickerBlockedCards(BOARD, nodes, [1, 1], null)).toEqual([1, 2, 3]);
});
