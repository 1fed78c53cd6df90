import { act, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { i18n as I18n } from "i18next";
import { beforeAll, describe, expect, test } from "vitest";
import { App } from "./App";
import { treeResumed } from "./app/solverSlice";
import { renderWithProviders } from "./app/testing/renderWithProviders";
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
});
