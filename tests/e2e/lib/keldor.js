// Keldor's own steps as a user takes them: start the program, describe a spot in
// the set-up menu, build and solve it, read the game info, walk the node strip.
import { invoke, recordCommands } from "./host.js";
import { LONG, SHORT, assert, click, literal, settle, typeInto, until } from "./ui.js";

// Spots as the set-up menu takes them: amounts in chips, sizes in percent of the
// pot for every street of both players, ranges the top `range` percent of classes.
const SMALL = { pot: 100, stack: 100, target: 0.5, bets: 50, raises: 100, range: 10 };
export const riverSpot = { ...SMALL, board: ["K♠", "7♥", "2♦", "9♣", "4♠"] };
export const turnSpot = { ...SMALL, board: ["K♠", "7♥", "2♦", "9♣"] };
export const flopSpot = { ...SMALL, board: ["K♠", "7♥", "2♦"], target: 0.05, range: 8 };
// Full ranges and deep stacks: its regrets need more memory than the machine has.
export const hugeFlopSpot = { ...flopSpot, stack: 2000, bets: 33, raises: 50, range: 100 };

const menuAnyLanguage = "//aside[header//h2]";
const menu = '//aside[@aria-label="Game Set-Up"]';
// The picker or range selector sliding up over the menu or the strip.
const sheet = '//section[@role="dialog"][.//button[normalize-space()="Continue"]]';
const section = (title) => `${menu}//section[header/h3[normalize-space()=${literal(title)}]]`;
const street = (player, name) =>
  `${section(player)}//div[div/h4[normalize-space()=${literal(name)}]]`;
export const PLAYERS = ["Out-Of-Position Settings", "In-Position Settings"];
const STREETS = ["Flop Actions", "Turn Actions", "River Actions"];

// Starts the program and waits until the set-up menu is up and the hand tables are ready.
export async function startKeldor(app) {
  const browser = await app.launch();
  await (await browser.$(`${menuAnyLanguage}//header//h2`)).waitForDisplayed({ timeout: LONG });
  await until(
    browser,
    async () => (await invoke(browser, "look_up_table_generated")) === true,
    "the hand tables were not ready in time",
    LONG,
  );
  await recordCommands(browser);
  return browser;
}

export async function enterSpot(browser, spot) {
  await typeInto(browser, await field(browser, "Starting Pot"), String(spot.pot));
  await typeInto(browser, await field(browser, "Smallest Stack"), String(spot.stack));
  await typeInto(browser, await field(browser, "Target Exploitability"), String(spot.target));
  await chooseBoard(browser, spot.board);
  const board = (await menuBoard(browser)).join(" ");
  assert(board === spot.board.join(" "), `the menu shows the board ${board}`);
  for (const name of STREETS) {
    const scope = street(PLAYERS[0], name);
    await typeInto(browser, await field(browser, "Allowed Bets 1", scope), String(spot.bets));
    await typeInto(browser, await field(browser, "Allowed Raises 1", scope), String(spot.raises));
  }
  await click(browser, "Copy Other Bets");
  for (const player of PLAYERS) await paintTopRange(browser, player, spot.range);
}

export async function field(browser, name, scope = "") {
  const input = await browser.$(`${scope}//input[@aria-label=${literal(name)}]`);
  await input.waitForDisplayed({ timeout: SHORT });
  return input;
}

async function inSheet(browser, text) {
  await (await browser.$(`${sheet}//button[normalize-space()=${literal(text)}]`)).click();
  // The sheet slides away (or its contents change) before anything else is clicked.
  await settle(browser);
}

// Cards are named as their faces read: rank and suit symbol ("K♠").
export async function pickCards(browser, cards) {
  for (const card of cards) {
    const face = `${sheet}//button[@aria-pressed][normalize-space()=${literal(card)}]`;
    await (await browser.$(face)).click();
  }
}

export async function chooseBoard(browser, cards) {
  await click(browser, "Select Board");
  await settle(browser);
  await inSheet(browser, "Clear");
  await pickCards(browser, cards);
  await inSheet(browser, "Continue");
}

// The board as the menu's five slots show it; empty slots are left out.
export async function menuBoard(browser) {
  const faces = await browser.$$(
    `${menu}//section[header/h3[normalize-space()="Board Settings"]]//span[span]`,
  );
  const names = [];
  for (const face of faces) names.push((await face.getText()).replace(/\s/g, ""));
  return names;
}

async function openRangeSelector(browser, player) {
  await (await browser.$(`${section(player)}//button[normalize-space()="Select Range"]`)).click();
  await settle(browser);
  await (
    await browser.$(`${sheet}//input[@aria-label="Highest percent"]`)
  ).waitForExist({ timeout: SHORT });
}

// Paints the top `percent` of hand classes with the top-percent control's right thumb.
export async function paintTopRange(browser, player, percent) {
  await openRangeSelector(browser, player);
  const thumb = await browser.$(`${sheet}//input[@aria-label="Highest percent"]`);
  await browser.execute((input) => input.focus(), thumb);
  // The page redraws the slider after every key, so keys go one at a time.
  // The thumb opens at 100 %, where End alone would paint nothing; Page Down
  // moves a tenth of the way.
  const down = 100 - percent;
  const keys = ["ArrowLeft", "End", ...Array(Math.floor(down / 10)).fill("PageDown")];
  for (const key of [...keys, ...Array(down % 10).fill("ArrowLeft")]) await browser.keys([key]);
  await until(
    browser,
    async () => (await thumb.getValue()) === String(percent),
    async () => `the top-percent control stopped at ${await thumb.getValue()} %`,
  );
  await inSheet(browser, "Continue");
}

export async function clearRange(browser, player) {
  await openRangeSelector(browser, player);
  await inSheet(browser, "Clear");
  await inSheet(browser, "Continue");
}

// How many classes of a player's range the selector shows at full weight.
export async function fullClasses(browser, player) {
  await openRangeSelector(browser, player);
  const count = await browser.execute((path) => {
    const selector = document.evaluate(path, document, null, 9, null).singleNodeValue;
    return [...selector.querySelectorAll("*")].filter(
      (e) => e.children.length === 0 && e.textContent.trim() === "100",
    ).length;
  }, sheet);
  await inSheet(browser, "Continue");
  return count;
}

// Asks the memory indicator for the spot's size; answers it and the machine's
// memory as shown, in bytes.
export async function memoryEstimate(browser) {
  const button = await browser.$(`${menu}//button[.//span[normalize-space()="Memory Usage"]]`);
  await button.click();
  const gigabytes = await until(
    browser,
    async () => Number(/([\d.]+)GB \//.exec(await button.getText())?.[1]),
    "the memory indicator showed no estimate",
    LONG,
  );
  const total = Number(/GB \/ ([\d.]+)GB/.exec(await button.getText())?.[1]);
  return { needed: gigabytes * 1024 ** 3, total: total * 1024 ** 3 };
}

export async function menuButton(browser, text) {
  await (await browser.$(`${menu}//footer//button[normalize-space()=${literal(text)}]`)).click();
}

// Build Tree Only or Solve from the menu; the menu closes once the tree is built.
export async function buildFromMenu(browser, button) {
  await menuButton(browser, button);
  await until(
    browser,
    async () => (await browser.$(menu).getAttribute("aria-hidden")) === "true",
    `the set-up menu stayed open after ${button}`,
    LONG,
  );
}

export function solveFromMenu(browser) {
  return buildFromMenu(browser, "Solve");
}

// What the game info shows: the exploitability in percent of the pot, time left
// and elapsed as written, and the word on the solve button beside "New".
export async function gameInfo(browser) {
  const info = await browser.execute(() => {
    const spans = [...document.querySelectorAll("span")];
    const value = (name) =>
      spans.find((s) => s.textContent.trim() === name)?.nextElementSibling?.textContent.trim();
    const buttons = [...document.querySelectorAll("button")];
    const newButton = buttons.find((b) => b.textContent.trim() === "New");
    return {
      exploitability: value("Exploitability"),
      timeLeft: value("Time Left"),
      elapsed: value("Elapsed"),
      button: newButton?.nextElementSibling?.textContent.trim(),
    };
  });
  return { ...info, exploitability: Number.parseFloat(info.exploitability) };
}

export function waitForGameInfo(browser, condition, message, timeout = LONG) {
  let last;
  return until(
    browser,
    async () => {
      last = await gameInfo(browser);
      return condition(last) && last;
    },
    () => `${message}; the game info shows ${JSON.stringify(last)}`,
    timeout,
  );
}

/** Waits until the solve under way has ended: Solve is offered again beside a figure. */
export const waitForSolved = (browser) =>
  waitForGameInfo(
    browser,
    (info) => info.button === "Solve" && info.exploitability > 0,
    "solving never finished",
  );

export async function solveButton(browser) {
  const button = await browser.$('//button[normalize-space()="New"]/following-sibling::button[1]');
  await button.click();
}

// Opens the title bar's language list and picks a language by its own name.
export async function chooseLanguage(browser, nativeName) {
  await (await browser.$('//button[@aria-haspopup="listbox"]')).click();
  const item = await browser.$(
    `//*[@role="listbox"]//button[normalize-space()=${literal(nativeName)}]`,
  );
  await item.click();
}

// The player cards of the node strip, left to right, each as its action rows.
const stripCards = '//div[div[@role="button"]]';

export async function playerCardCount(browser) {
  return (await browser.$$(stripCards)).length;
}

// Chooses an action by its label ("Check", "Bet 50") on the strip's last player card.
export async function chooseAction(browser, label) {
  const row = `(${stripCards})[last()]/div[@role="button"][.//span[normalize-space()=${literal(label)}]]`;
  // The strip scrolls a new node into view first: the click waits for the row to stand still.
  await (await browser.$(row)).click();
}

// The action labels of the strip's last player card.
export function lastCardActions(browser) {
  return browser.execute((path) => {
    const rows = document.evaluate(path, document, null, 9, null).singleNodeValue;
    return [...rows.children].map((row) => row.children[1]?.textContent.trim());
  }, `(${stripCards})[last()]`);
}

// Deals a card at the chance node whose picker has opened.
export async function dealCard(browser, card) {
  await pickCards(browser, [card]);
  await inSheet(browser, "Continue");
}

// The main panel's hand matrix: the grid holding the first "AA" cell.
export function mainMatrix(browser) {
  return browser.$('(//span[normalize-space()="AA"])[1]/../..');
}

// How each class of the main matrix is veiled: class name → veil opacity (0 for none).
export async function matrixVeils(browser) {
  const matrix = await mainMatrix(browser);
  return browser.execute((grid) => {
    const veils = {};
    for (const cell of grid.children) {
      const name = [...cell.children].find((child) => child.tagName === "SPAN")?.textContent;
      const veil = [...cell.children].find((child) => child.style.opacity !== "");
      veils[name] = veil ? Number(veil.style.opacity) : 0;
    }
    return veils;
  }, matrix);
}

export function matrixCell(browser, name) {
  return browser.$(`(//span[normalize-space()=${literal(name)}])[1]/..`);
}

// Makes a player card of the strip (counted from 1) the active node by its head.
export async function selectPlayerCard(browser, position) {
  await (await browser.$(`(${stripCards})[${position}]/../div[1]`)).click();
}

// Switches a panel's option by its tab ("Hands", "Equities").
export async function chooseTab(browser, label) {
  const tab = await browser.$(`//button[@role="tab"][normalize-space()=${literal(label)}]`);
  await tab.click();
  await until(
    browser,
    async () => (await tab.getAttribute("aria-selected")) === "true",
    `${label} was not chosen`,
  );
  // The panels slide sideways into place.
  await settle(browser);
}
