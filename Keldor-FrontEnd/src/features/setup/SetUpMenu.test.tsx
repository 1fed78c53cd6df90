import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { i18n as I18n } from "i18next";
import { beforeAll, describe, expect, test, vi } from "vitest";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { classCombos, COMBINATION_CLASS } from "../../app/cards";
import { defaultStartingParams } from "../../app/defaults";
import { setPostFlopStartingParams, startingParamsLoaded } from "../../app/solverSlice";
import { makeStore } from "../../app/store";
import { fakeController, renderWithProviders } from "../../app/testing/renderWithProviders";
import { createI18n } from "../../i18n";
import { SetUpMenu } from "./SetUpMenu";

let i18n: I18n;
beforeAll(async () => {
  // jsdom has no pointer capture; the range matrix releases it on every press.
  Element.prototype.releasePointerCapture = () => {};
  i18n = await createI18n();
  await i18n.changeLanguage("en");
});

function renderMenu(bytes = 0) {
  const build = vi.fn<(params: IPostFlopStartingParameters) => Promise<number>>(() =>
    Promise.resolve(bytes),
  );
  const alert = vi.fn<(message: string) => Promise<void>>(() => Promise.resolve());
  const controller = fakeController({ buildPostFlopTree: build, alert });
  const onClose = vi.fn();
  const view = renderWithProviders(<SetUpMenu open onClose={onClose} />, { i18n, controller });
  const field = (name: string) => screen.getByRole<HTMLInputElement>("textbox", { name });
  const sent = () => build.mock.calls[0]?.[0];
  return { ...view, alert, onClose, field, sent, user: userEvent.setup() };
}

describe("set-up menu", () => {
  test("offers nothing to edit until the host has answered for its spot", () => {
    const store = makeStore();
    renderWithProviders(<SetUpMenu open onClose={vi.fn()} />, { i18n, store });
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(screen.queryByRole("button", { name: "Solve" })).toBeNull();
    act(() => {
      store.dispatch(setPostFlopStartingParams({ ...defaultStartingParams(), startingPot: 7 }));
      store.dispatch(startingParamsLoaded());
    });
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Starting Pot" }).value).toBe("7");
    expect(screen.getByRole("button", { name: "Solve" })).toBeTruthy();
  });

  // What each field shows after the keys and what the build gets; null: the field is marked,
  // the build shows the field's message and sends nothing.
  test.each([
    ["Rake", "2.5", 2.5, "rake"],
    ["Rake", "2,5", 2.5, "rake"],
    ["Rake", "-5", null, "rake"],
    ["Rake", "1e400", null, "rake"],
    ["Rake", ".5", 0.5, "rake"],
    ["Rake", "", null, "rake"],
    ["Merging Threshold", "12,5", 12.5, "mergingThreshold"],
    ["Target Exploitability", "", null, "targetExploitability"],
    ["Starting Pot", "40", 40, "startingPot"],
    ["Starting Pot", "2.5", null, "startingPot"],
    ["Starting Pot", "2,5", null, "startingPot"],
    ["Starting Pot", "-5", null, "startingPot"],
    ["Starting Pot", "1e400", null, "startingPot"],
    ["Starting Pot", ".5", null, "startingPot"],
    ["Starting Pot", "", null, "startingPot"],
  ] as const)("%s typed as %j shows it and stores %j", async (name, keys, stored, key) => {
    const { field, user, alert, sent } = renderMenu(1024);
    await user.clear(field(name));
    if (keys) await user.type(field(name), keys);
    expect(field(name).value).toBe(keys);
    expect(field(name).getAttribute("aria-invalid")).toBe(String(stored === null));
    await user.click(screen.getByText("Build Tree Only"));
    expect(sent()?.[key] ?? null).toBe(stored);
    const message = `• ${i18n.t(`setUpMenu.validationErrors.${key}`)}`;
    if (stored === null) expect(alert.mock.calls[0]?.[0]).toContain(message);
    else expect(alert).not.toHaveBeenCalled();
  });

  test.each([
    ["en", "4,294,967,295"],
    ["de", "4.294.967.295"],
  ])("in %s the chip limit is named as %s", async (language, limit) => {
    await i18n.changeLanguage(language);
    try {
      const { field, user, alert, sent } = renderMenu();
      await user.clear(field(i18n.t("setUpMenu.basicGameSettings.startingPot")));
      await user.type(field(i18n.t("setUpMenu.basicGameSettings.startingPot")), "4294967196");
      await user.click(screen.getByText(i18n.t("setUpMenu.buttons.buildTreeOnly")));
      expect(sent()).toBeUndefined();
      expect(alert.mock.calls[0]?.[0]).toContain(` ${limit} `);
    } finally {
      await i18n.changeLanguage("en");
    }
  });

  test("an invalid spot shows every problem and is never sent", async () => {
    const { field, user, alert, sent } = renderMenu();
    await user.clear(field("Starting Pot"));
    await user.type(field("Rake"), "101");
    await user.click(screen.getByText("Build Tree Only"));
    expect(sent()).toBeUndefined();
    expect(alert).toHaveBeenCalledWith(
      "Please fix the following issues:\n\n" +
        "• Starting Pot - Must be greater than 0.\n" +
        "• Rake - Must be between 0 and 100. 0 turns rake off.",
    );
    expect(screen.getByText("Rake %:").className).toMatch(/invalid/);
    expect(screen.getByText("Rake Cap:").className).not.toMatch(/invalid/);
  });

  test.each([
    [0, false],
    [1024, true],
  ])("a build of %d bytes closes the menu: %s", async (bytes, closes) => {
    const { user, onClose, sent } = renderMenu(bytes);
    await user.click(screen.getByText("Build Tree Only"));
    expect(sent()?.startingPot).toBe(25);
    expect(onClose).toHaveBeenCalledTimes(closes ? 1 : 0);
  });

  test("Copy Other Bets copies the sizes but not the all-in flags", async () => {
    const { user, sent } = renderMenu();
    const oop = screen.getByText("Out-Of-Position Settings").closest("section") as HTMLElement;
    const bet = within(oop).getAllByRole("textbox", { name: "Allowed Bets 1" })[0] as HTMLElement;
    await user.type(bet, "0");
    await user.click(within(oop).getAllByRole("switch")[0] as HTMLElement);
    await user.click(within(oop).getAllByRole("button", { name: "Add" })[1] as HTMLElement);
    await user.click(screen.getByText("Copy Other Bets"));
    await user.click(screen.getByText("Build Tree Only"));
    expect(sent()?.ipFlopBets).toEqual([{ value: 550, betType: 0 }]);
    expect(sent()?.ipFlopRaises).toEqual([
      { value: 55, betType: 0 },
      { value: 0, betType: 0 },
    ]);
    expect([sent()?.oopFlopAllIn, sent()?.ipFlopAllIn]).toEqual([false, true]);
  });

  test("closing and reopening discards unbuilt edits", async () => {
    const { field, user, rerender } = renderMenu();
    await user.type(field("Starting Pot"), "0");
    expect(field("Starting Pot").value).toBe("250");
    rerender(<SetUpMenu open={false} onClose={() => {}} />);
    rerender(<SetUpMenu open onClose={() => {}} />);
    expect(field("Starting Pot").value).toBe("25");
  });
});

describe("range selector", () => {
  const cell = (handClass: number) =>
    document.querySelector(`[data-class="${handClass}"]`) as HTMLElement;
  const classesOf = (range: number[] | undefined) =>
    new Set((range ?? []).flatMap((w, i) => (w > 0 ? [COMBINATION_CLASS[i]] : [])));

  test("a stroke from a class at the current weight clears every class it crosses, once", async () => {
    const { user, sent } = renderMenu();
    await user.click(screen.getAllByText("Select Range")[0] as HTMLElement);
    fireEvent.pointerDown(cell(0));
    fireEvent.pointerEnter(cell(1));
    fireEvent.pointerEnter(cell(13));
    fireEvent.pointerEnter(cell(0));
    fireEvent.pointerUp(cell(0));
    fireEvent.pointerEnter(cell(2));
    await user.click(screen.getByText("Continue"));
    await user.click(screen.getByText("Build Tree Only"));
    const classes = classesOf(sent()?.oopRange);
    expect([0, 1, 13].map((c) => classes.has(c))).toEqual([false, false, false]);
    expect(classes.has(2)).toBe(true);
    expect(classes.size).toBe(77 - 3);
  });

  test("the top-percent slider paints its share of the strength order; a combination toggles", async () => {
    const { user, sent } = renderMenu();
    await user.click(screen.getAllByText("Select Range")[1] as HTMLElement);
    fireEvent.change(screen.getByRole("slider", { name: "Highest percent" }), {
      target: { value: "50" },
    });
    expect(screen.getByText("50%")).toBeTruthy();
    const [first] = classCombos(0);
    await user.click(document.querySelector(`[data-combo="${first}"]`) as HTMLElement);
    await user.click(screen.getByText("Continue"));
    await user.click(screen.getByText("Build Tree Only"));
    const range = sent()?.ipRange ?? [];
    expect(classesOf(range).size).toBe(86);
    expect(range.slice(0, 6)).toEqual([0, 1, 1, 1, 1, 1]);
  });
});
