import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { i18n as I18n } from "i18next";
import { afterAll, beforeAll, describe, expect, test, vi } from "vitest";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { cardValue, classCombos, COMBINATION_CLASS, HOLE_CARD_COMBINATIONS } from "../../app/cards";
import { defaultStartingParams } from "../../app/defaults";
import { setPostFlopStartingParams, startingParamsLoaded } from "../../app/solverSlice";
import { makeStore, type AppStore } from "../../app/store";
import {
  fakeController,
  loadedStore,
  renderWithProviders,
} from "../../app/testing/renderWithProviders";
import { createI18n } from "../../i18n";
import { SetUpMenu } from "./SetUpMenu";
import { selectSetUpOpen, setUpClosed, setUpOpened } from "./setUpSlice";
import { validationMessage, type ValidationMessage } from "./validation";

let i18n: I18n;
beforeAll(async () => {
  // jsdom has no pointer capture; the range matrix releases it on every press.
  Element.prototype.releasePointerCapture = () => {};
  i18n = await createI18n();
  await i18n.changeLanguage("en");
});

const SUITS = "cdsh";
const RANKS = "23456789TJQKA";
/** A card by its name, "As". */
const cardOf = (name: string) =>
  cardValue(RANKS.indexOf(name.charAt(0)) + 1, SUITS.indexOf(name.charAt(1)) + 1);

/** A range of weight 1 on the named combinations ("AcAd") and pair classes ("AA"). */
function rangeOf(names: string[]) {
  const weights = Array<number>(1326).fill(0);
  for (const name of names) {
    const cards = [cardOf(name.slice(0, 2)), cardOf(name.slice(2))];
    const combos =
      name === "AA"
        ? classCombos(0)
        : [HOLE_CARD_COMBINATIONS.findIndex((hand) => cards.every((c) => hand.includes(c)))];
    for (const i of combos) weights[i] = 1;
  }
  return weights;
}

/** Closes the menu as its close control does, and opens it again as "New" does. */
function reopen(store: AppStore) {
  act(() => {
    store.dispatch(setUpClosed());
    store.dispatch(setUpOpened());
  });
}

function renderMenu(bytes = 0) {
  const build = vi.fn<(params: IPostFlopStartingParameters) => Promise<number>>(() =>
    Promise.resolve(bytes),
  );
  const alert = vi.fn<(message: string) => Promise<void>>(() => Promise.resolve());
  const controller = fakeController({ buildPostFlopTree: build, alert });
  const view = renderWithProviders(<SetUpMenu />, { i18n, controller });
  const field = (name: string) => screen.getByRole<HTMLInputElement>("textbox", { name });
  const sent = () => build.mock.calls[0]?.[0];
  const open = () => selectSetUpOpen(view.store.getState());
  return { ...view, alert, open, field, sent, user: userEvent.setup() };
}

/**
 * A build's outcome: the number it sent (read from the spot by `read`), or the validation message
 * (its key under the validation errors) that alone refused the spot.
 */
function expectOutcome(
  outcome: number | string,
  { alert, sent }: Pick<ReturnType<typeof renderMenu>, "alert" | "sent">,
  read: (params: IPostFlopStartingParameters) => number | undefined,
) {
  const params = sent();
  if (typeof outcome === "number") {
    expect(alert).not.toHaveBeenCalled();
    expect(params && read(params)).toBe(outcome);
  } else {
    expect(params).toBeUndefined();
    const message = `setUpMenu.validationErrors.${outcome}` as ValidationMessage;
    expect(alert).toHaveBeenCalledWith(`Please fix the following issues:\n\n• ${i18n.t(message)}`);
  }
}

describe("set-up menu", () => {
  test("offers nothing to edit until the host has answered for its spot", () => {
    const store = makeStore();
    renderWithProviders(<SetUpMenu />, { i18n, store });
    expect(screen.queryByRole("textbox")).toBeNull();
    expect(screen.queryByRole("button", { name: "Solve" })).toBeNull();
    act(() => {
      store.dispatch(setPostFlopStartingParams({ ...defaultStartingParams(), startingPot: 7 }));
      store.dispatch(startingParamsLoaded());
    });
    expect(screen.getByRole<HTMLInputElement>("textbox", { name: "Starting Pot" }).value).toBe("7");
    expect(screen.getByRole("button", { name: "Solve" })).toBeTruthy();
  });

  // What each field shows after the keys and what the build gets: the number sent, or the one
  // message refusing the spot (a text of the wrong kind is never refused for a bound).
  test.each([
    ["Rake", "2.5", 2.5, "rake"],
    ["Rake", "2,5", 2.5, "rake"],
    ["Rake", ".5", 0.5, "rake"],
    ["Rake", "-5", "rake", "rake"],
    ["Rake", "101", "rake", "rake"],
    ["Rake", "1e400", "number.rake", "rake"],
    ["Rake", "", "number.rake", "rake"],
    ["Rake", "abc", "number.rake", "rake"],
    ["Merging Threshold", "12,5", 12.5, "mergingThreshold"],
    ["All-In Threshold", "9".repeat(400), "tooLarge.allInThreshold", "allInThreshold"],
    ["Target Exploitability", "", "number.targetExploitability", "targetExploitability"],
    ["Target Exploitability", "-1", "targetExploitability", "targetExploitability"],
    ["Starting Pot", "40", 40, "startingPot"],
    ["Starting Pot", "0", "startingPot", "startingPot"],
    ["Starting Pot", "-5", "startingPot", "startingPot"],
    ["Starting Pot", "2.5", "wholeNumber.startingPot", "startingPot"],
    ["Starting Pot", "2,5", "wholeNumber.startingPot", "startingPot"],
    ["Starting Pot", ".5", "wholeNumber.startingPot", "startingPot"],
    ["Starting Pot", "1e400", "wholeNumber.startingPot", "startingPot"],
    ["Starting Pot", "", "wholeNumber.startingPot", "startingPot"],
    ["Smallest Stack", "x", "wholeNumber.effectiveStack", "effectiveStack"],
    ["Rake Cap", "2.5", "wholeNumber.rakeCap", "rakeCap"],
    ["Rake Cap", "-1", "rakeCap", "rakeCap"],
    ["Max Actions", "0,5", "wholeNumber.maxNumberOfActions", "maxNumberOfActions"],
    ["Max Actions", "-1", "maxNumberOfActions", "maxNumberOfActions"],
  ] as const)("%s reading %j: sends or refuses %j", async (name, keys, outcome, key) => {
    const { field, user, alert, sent } = renderMenu(1024);
    await user.clear(field(name));
    if (keys) await user.paste(keys);
    expect(field(name).value).toBe(keys);
    const misread = typeof outcome === "string" && /^(wholeNumber|number)\./.test(outcome);
    expect(field(name).getAttribute("aria-invalid")).toBe(String(misread));
    await user.click(screen.getByText("Build Tree Only"));
    expectOutcome(outcome, { alert, sent }, (params) => params[key]);
  });

  // Sizes typed into the out-of-position lists of the river board: the flop list's sizes are
  // read on any board, its other rules only on a flop.
  test.each([
    ["Allowed Bets 1", 0, "040", 40],
    ["Allowed Bets 1", 0, "0", 0],
    ["Allowed Bets 1", 0, "2.5", "oop.flop.betSizes"],
    ["Allowed Bets 1", 0, "", "oop.flop.betSizes"],
    ["Allowed Bets 1", 0, "1e400", "oop.flop.betSizes"],
    ["Allowed Bets 1", 0, "-5", "oop.flop.betSizes"],
    ["Allowed Bets 1", 2, "0", "oop.river.bets"],
    ["Allowed Bets 1", 2, "2.5", "oop.river.betSizes"],
    ["Allowed Raises 1", 2, "x", "oop.river.raiseSizes"],
  ] as const)(
    "%s of street %d typed as %j: sends or refuses %j",
    async (name, street, keys, outcome) => {
      const { user, alert, sent } = renderMenu(1024);
      const oop = screen.getByText("Out-Of-Position Settings").closest("section") as HTMLElement;
      const entry = within(oop).getAllByRole("textbox", { name })[street] as HTMLInputElement;
      await user.clear(entry);
      if (keys) await user.type(entry, keys);
      await user.click(screen.getByText("Build Tree Only"));
      expectOutcome(outcome, { alert, sent }, (params) => params.oopFlopBets[0]?.value);
    },
  );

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

  // Each text gets the one message that names its real reason, in every language: a number of
  // any length past the field's limit gets the limit's message, and the digits and decimal
  // separators of other scripts read as their ASCII form, which the field then shows.
  describe.each(["en", "ar"])("in %s", (language) => {
    beforeAll(() => i18n.changeLanguage(language));
    afterAll(() => i18n.changeLanguage("en"));
    const many = "9".repeat(400);
    // field, keys ("400 nines" for 400 of them), the number sent or the message refusing it,
    // what the field then shows when it is not the keys, the parameter
    test.each([
      ["basicGameSettings.startingPot", "400 nines", "chipLimit", "", "startingPot"],
      ["basicGameSettings.startingPot", "12345678901", "chipLimit", "", "startingPot"],
      ["basicGameSettings.smallestStack", "400 nines", "chipLimit", "", "effectiveStack"],
      ["basicGameSettings.rakeCap", "400 nines", "rakeCapLimit", "", "rakeCap"],
      ["basicGameSettings.rake", "400 nines", "rake", "", "rake"],
      [
        "advancedGameSettings.maxActions",
        "400 nines",
        "tooLarge.maxNumberOfActions",
        "",
        "maxNumberOfActions",
      ],
      [
        "advancedGameSettings.mergingThreshold",
        "400 nines",
        "tooLarge.mergingThreshold",
        "",
        "mergingThreshold",
      ],
      [
        "advancedGameSettings.targetExploitability",
        "400 nines",
        "tooLarge.targetExploitability",
        "",
        "targetExploitability",
      ],
      ["basicGameSettings.startingPot", "１０", 10, "10", "startingPot"],
      ["basicGameSettings.smallestStack", "١٠", 10, "10", "effectiveStack"],
      ["advancedGameSettings.maxActions", "۱۲", 12, "12", "maxNumberOfActions"],
      ["basicGameSettings.rake", "٢٫٥", 2.5, "2.5", "rake"],
      [
        "advancedGameSettings.targetExploitability",
        "０．２５",
        0.25,
        "0.25",
        "targetExploitability",
      ],
      ["basicGameSettings.startingPot", "１０ｘ", "wholeNumber.startingPot", "10ｘ", "startingPot"],
      [
        "advancedGameSettings.targetExploitability",
        "-1",
        "targetExploitability",
        "",
        "targetExploitability",
      ],
      ["advancedGameSettings.targetExploitability", "0", 0, "", "targetExploitability"],
    ] as const)("%s reading %s: sends or refuses %j", async (label, typed, outcome, shown, key) => {
      const keys = typed === "400 nines" ? many : typed;
      const { field, user, alert, sent } = renderMenu(1024);
      const name = i18n.t(`setUpMenu.${label}`);
      await user.clear(field(name));
      await user.paste(keys);
      expect(field(name).value).toBe(shown || keys);
      await user.click(screen.getByText(i18n.t("setUpMenu.buttons.buildTreeOnly")));
      if (typeof outcome === "number") {
        expect(alert).not.toHaveBeenCalled();
        expect(sent()?.[key]).toBe(outcome);
      } else {
        expect(sent()).toBeUndefined();
        expect(alert).toHaveBeenCalledWith(
          validationMessage(i18n, [`setUpMenu.validationErrors.${outcome}`]),
        );
      }
    });

    test("a size of 400 digits in a bet list gets the list's limit message", async () => {
      const { user, alert, sent } = renderMenu(1024);
      const oop = screen.getByText(i18n.t("setUpMenu.playerSettings.oopTitle")).closest("section");
      const name = `${i18n.t("setUpMenu.playerSettings.allowedBets")} 1`;
      const entry = within(oop as HTMLElement).getAllByRole("textbox", { name })[0] as HTMLElement;
      await user.clear(entry);
      await user.paste(many);
      await user.click(screen.getByText(i18n.t("setUpMenu.buttons.buildTreeOnly")));
      expect(sent()).toBeUndefined();
      expect(alert).toHaveBeenCalledWith(
        validationMessage(i18n, ["setUpMenu.validationErrors.oop.flop.betsLimit"]),
      );
    });
  });

  // Every pair of hands, one from each range, shares a card with the other or with the board.
  test.each([
    ["AA against AA on As Ah Kd 7c 2s", ["As", "Ah", "Kd", "7c", "2s"], ["AA"], ["AA"]],
    ["AcAd against AcAs", ["Kh", "7d", "2c"], ["AcAd"], ["AcAs"]],
  ])("%s is refused before anything is sent", async (_, board, oop, ip) => {
    const store = loadedStore();
    store.dispatch(
      setPostFlopStartingParams({
        ...defaultStartingParams(),
        board: board.map(cardOf),
        oopRange: rangeOf(oop),
        ipRange: rangeOf(ip),
      }),
    );
    const alert = vi.fn(() => Promise.resolve());
    const build = vi.fn(() => Promise.resolve(1024));
    const controller = fakeController({ alert, buildPostFlopTree: build });
    renderWithProviders(<SetUpMenu />, { i18n, store, controller });
    await userEvent.setup().click(screen.getByText("Build Tree Only"));
    expect(build).not.toHaveBeenCalled();
    expect(alert).toHaveBeenCalledWith(
      "Please fix the following issues:\n\n" +
        "• Ranges - The two ranges share no hands that can meet on this board.",
    );
  });

  test("an invalid spot shows every problem and is never sent", async () => {
    const { field, user, alert, sent } = renderMenu();
    await user.clear(field("Starting Pot"));
    await user.type(field("Rake"), "101");
    await user.click(screen.getByText("Build Tree Only"));
    expect(sent()).toBeUndefined();
    expect(alert).toHaveBeenCalledWith(
      "Please fix the following issues:\n\n" +
        "• Starting Pot - Must be a whole number.\n" +
        "• Rake - Must be between 0 and 100. 0 turns rake off.",
    );
    expect(screen.getByText("Rake %:").className).toMatch(/invalid/);
    expect(screen.getByText("Rake Cap:").className).not.toMatch(/invalid/);
  });

  test.each([
    [0, false],
    [1024, true],
  ])("a build of %d bytes closes the menu: %s", async (bytes, closes) => {
    const { user, open, sent } = renderMenu(bytes);
    await user.click(screen.getByText("Build Tree Only"));
    expect(sent()?.startingPot).toBe(25);
    expect(open()).toBe(!closes);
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

  test("once built, the menu shows each number as the spot holds it", async () => {
    const store = loadedStore();
    const build = vi.fn((params: IPostFlopStartingParameters) => {
      store.dispatch(setPostFlopStartingParams(params));
      return Promise.resolve(1024);
    });
    const controller = fakeController({ buildPostFlopTree: build });
    renderWithProviders(<SetUpMenu />, { i18n, store, controller });
    const user = userEvent.setup();
    const typed = [
      ["Starting Pot", "007", "7"],
      ["Smallest Stack", " 30", "30"],
      ["Rake", "2,5", "2.5"],
      ["Target Exploitability", "5.", "5"],
      ["Allowed Bets 1", "040", "40"],
    ] as const;
    const field = (name: string) => screen.getAllByRole<HTMLInputElement>("textbox", { name })[0];
    for (const [name, keys] of typed) {
      await user.clear(field(name) as HTMLInputElement);
      await user.type(field(name) as HTMLInputElement, keys);
    }
    await user.click(screen.getByText("Build Tree Only"));
    expect(build).toHaveBeenCalledTimes(1);
    reopen(store);
    expect(typed.map(([name]) => field(name)?.value)).toEqual(typed.map(([, , shown]) => shown));
  });

  test("closing and reopening discards unbuilt edits", async () => {
    const { field, user, store } = renderMenu();
    await user.type(field("Starting Pot"), "0");
    expect(field("Starting Pot").value).toBe("250");
    reopen(store);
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
