import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { i18n as I18n } from "i18next";
import { beforeAll, describe, expect, test } from "vitest";
import { classCombos, className } from "../../../app/cards";
import { isPlayerNode, type NodeView, type PlayerActionsNode } from "../../../app/hostTypes";
import { toGameNodes } from "../../../app/nodeStrip";
import { readIterationReport } from "../../../app/hostReplies";
import {
  initialSolvingMetadata,
  isomorphicHandClicked,
  selectLastHoveredIsomorphicHand,
  setActiveGameNodeIdx,
  setGameNodes,
  setSolvingMetadata,
} from "../../../app/solverSlice";
import { makeStore } from "../../../app/store";
import { renderWithProviders } from "../../../app/testing/renderWithProviders";
import paramsText from "../../../fixtures/turn-s2/params.json?raw";
import viewsText from "../../../fixtures/turn-s2/path-0-0-52.json?raw";
import { createI18n } from "../../../i18n";
import { GameInfo } from "../info/GameInfo";
import { ActionCards } from "./ActionCards";
import { PocketHands } from "./PocketHands";
import { RangeCompare } from "./RangeCompare";

let i18n: I18n;
beforeAll(async () => {
  i18n = await createI18n();
  await i18n.changeLanguage("en");
});

// The recorded turn spot along check, check, river: OOP root, IP, the river card, OOP again.
const PATH = [0, 0, 52];
const nodes = toGameNodes(
  JSON.parse(viewsText) as NodeView[],
  PATH,
  JSON.parse(paramsText) as { startingPot: number; effectiveStack: number; board: number[] },
);
const player = (i: number) => nodes.filter(isPlayerNode)[i] as PlayerActionsNode;
const active = (node: PlayerActionsNode, hand: number) => node.isomorphicRange[hand]?.active;

function storeAt(activeIdx: number) {
  const store = makeStore();
  store.dispatch(setGameNodes(nodes));
  store.dispatch(setActiveGameNodeIdx(activeIdx));
  return store;
}

describe("range compare", () => {
  test("only the matrix of the player to act answers the pointer", () => {
    const hand = Array.from({ length: 169 }, (_, h) => h).find(
      (h) => active(player(0), h) && active(player(1), h) && h !== 117,
    );
    if (hand === undefined) throw new Error("the recording has no class both players hold");
    for (const acting of [0, 1]) {
      const store = storeAt(acting);
      const view = renderWithProviders(<RangeCompare />, { i18n, store });
      // Stacked (jsdom has no width): out of position first, then in position.
      const cells = screen.getAllByText(className(hand)).map((name) => name.parentElement);
      const [quiet, live] = acting === 0 ? [cells[1], cells[0]] : [cells[0], cells[1]];
      if (!quiet || !live) throw new Error("both matrices should show the class");
      fireEvent.mouseOver(quiet);
      expect(selectLastHoveredIsomorphicHand(store.getState())).toBe(117);
      fireEvent.mouseOver(live);
      expect(selectLastHoveredIsomorphicHand(store.getState())).toBe(hand);
      view.unmount();
    }
  });
});

describe("action cards", () => {
  // A card's share of the node and its combos are one figure: the recorded
  // node's weight that takes the action.
  test.each([0, 1, 2])("player node %i: each share is its combos over the node's", (i) => {
    const node = player(i);
    const total = node.combos ?? 0;
    const { container } = renderWithProviders(<ActionCards node={node} />, { i18n });
    const cards = [...container.querySelectorAll("span + div")].map((bar) => bar.parentElement);
    expect(cards).toHaveLength(node.actions.length);
    cards.forEach((card) => {
      const share = Number.parseFloat(card?.children[1]?.textContent ?? "");
      const combos = Number.parseFloat(card?.children[2]?.textContent ?? "");
      expect(Math.abs(share - (100 * combos) / total)).toBeLessThan(0.05 + 0.5 / total);
    });
  });
});

describe("pocket hands", () => {
  test("squares show every combination of the class, the table only the active ones", async () => {
    const node = player(0);
    const hand = Array.from({ length: 169 }, (_, h) => h).find((h) => {
      const combos = classCombos(h).map((i) => node.canonicalRange[i]?.active);
      return combos.some(Boolean) && !combos.every(Boolean);
    });
    if (hand === undefined) throw new Error("the recording has no partly blocked class");
    const store = storeAt(0);
    act(() => {
      store.dispatch(isomorphicHandClicked(hand));
    });
    const { container } = renderWithProviders(<PocketHands />, { i18n, store });
    const all = classCombos(hand).length;
    const live = classCombos(hand).filter((i) => node.canonicalRange[i]?.active).length;
    expect(screen.getAllByText("%")).toHaveLength(all);

    await userEvent.setup().click(screen.getByRole("tab", { name: "Hands Table" }));
    expect(container.querySelectorAll("tbody tr")).toHaveLength(live);
    expect(within(container.querySelector("thead") as HTMLElement).getByText("Check")).toBeTruthy();
  });
});

describe("figures the host sent as no number", () => {
  test("a null exploitability, EV, equity and EQR show as a dash, never as 0", () => {
    // NaN and infinities reach the page as null.
    const noFigures = { ev: null, eq: null, eqr: null } as unknown as PlayerActionsNode["equities"];
    const store = makeStore();
    store.dispatch(
      setGameNodes(nodes.map((n) => (isPlayerNode(n) ? { ...n, equities: noFigures } : n))),
    );
    store.dispatch(setActiveGameNodeIdx(1));
    const report = readIterationReport({ exploitability: null, remainingTime: 4 });
    store.dispatch(
      setSolvingMetadata({
        ...initialSolvingMetadata,
        exploitability: report?.exploitability ?? 0,
      }),
    );
    renderWithProviders(
      <>
        <GameInfo windowHeight={900} />
        <RangeCompare />
      </>,
      { i18n, store },
    );
    expect(screen.getByText("– Of Pot")).toBeTruthy();
    // EV, EQ and EQR of both players; the combos stay figures.
    expect(screen.getAllByText("–")).toHaveLength(6);
  });
});
