import { act, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { i18n as I18n } from "i18next";
import { beforeAll, describe, expect, test } from "vitest";
import { App } from "../../../App";
import { defaultStartingParams } from "../../../app/defaults";
import { toGameNodes } from "../../../app/nodeStrip";
import {
  setGameNodeActionIdxHistory,
  setGameNodes,
  setPostFlopStartingParams,
} from "../../../app/solverSlice";
import { chanceView, playerView } from "../../../app/testing/nodeViews";
import { loadedStore, renderWithProviders } from "../../../app/testing/renderWithProviders";
import { createI18n } from "../../../i18n";

let i18n: I18n;
beforeAll(async () => {
  Element.prototype.scrollTo = () => undefined;
  i18n = await createI18n();
  await i18n.changeLanguage("en");
});

// A flop checked through to the turn card, then OOP to act.
function renderApp(width: number) {
  act(() => {
    Object.assign(window, { innerWidth: width, innerHeight: 900 });
    window.dispatchEvent(new Event("resize"));
  });
  const store = loadedStore();
  const params = { ...defaultStartingParams(), board: [1, 2, 3] };
  const path = [0, 0, 40];
  store.dispatch(setPostFlopStartingParams(params));
  store.dispatch(setGameNodeActionIdxHistory(path));
  const views = [playerView(0), playerView(1), chanceView(), playerView(0)];
  store.dispatch(setGameNodes(toGameNodes(views, path, params)));
  renderWithProviders(<App />, { i18n, store });
  return userEvent.setup();
}

const dialog = (name: string) => () => screen.queryByRole("dialog", { name });
const WIDE = 1800;
const NARROW = 700;

describe("Escape", () => {
  test.each([
    {
      kind: "language menu",
      width: WIDE,
      open: () => screen.getAllByRole("button", { name: /English/ })[0],
      shown: () => screen.queryByRole("listbox"),
    },
    {
      kind: "board picker",
      width: WIDE,
      open: () => screen.getAllByRole("button", { name: "Select Board" })[0],
      shown: dialog("Select Board"),
    },
    {
      kind: "range selector",
      width: WIDE,
      open: () => screen.getAllByRole("button", { name: "Select Range" })[0],
      shown: dialog("Select Range"),
    },
    {
      kind: "chance picker",
      width: WIDE,
      open: () => screen.getAllByRole("button", { name: "Select Turn" })[0],
      shown: dialog("Select Turn"),
    },
    {
      kind: "ranges sheet",
      width: NARROW,
      open: () => screen.getAllByRole("tab", { name: "Ranges" })[0],
      shown: dialog("Ranges"),
    },
    {
      kind: "node list",
      width: NARROW,
      open: () => screen.getAllByTestId("node-strip")[0],
      shown: () => screen.queryByRole("button", { name: "Select Turn" }),
    },
  ])("closes the $kind", async ({ width, open, shown }) => {
    const user = renderApp(width);
    const opener = open();
    if (!opener) throw new Error("nothing opens it");
    await user.click(opener);
    expect(shown()).toBeTruthy();
    await user.keyboard("{Escape}");
    expect(shown()).toBeNull();
  });

  test("closes the innermost first: the card picker, then the node list it was opened from", async () => {
    const user = renderApp(NARROW);
    const strip = screen.getAllByTestId("node-strip")[0];
    if (!strip) throw new Error("no node strip");
    await user.click(strip);
    const select = screen.getAllByRole("button", { name: "Select Turn" })[0];
    if (!select) throw new Error("no chance card in the node list");
    await user.click(select);
    expect(dialog("Select Turn")()).toBeTruthy();

    await user.keyboard("{Escape}");
    expect(dialog("Select Turn")()).toBeNull();
    expect(screen.queryByRole("button", { name: "Select Turn" })).toBeTruthy();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("button", { name: "Select Turn" })).toBeNull();
  });
});
