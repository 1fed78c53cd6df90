// Keldor's own steps as a user takes them: start the program, describe a spot in
// the set-up menu, build and solve it, read the game info.
import { invoke, recordCommands } from "./host.js";
import {
  LONG,
  SHORT,
  byText,
  click,
  fieldAfter,
  screenText,
  shown,
  typeInto,
  until,
  waitShown,
} from "./ui.js";

// Starts the program and waits until the set-up menu is up and the hand tables are ready.
export async function startKeldor(app) {
  const browser = await app.launch();
  await waitShown(browser, "Game Set-Up", LONG);
  await until(
    browser,
    async () => (await invoke(browser, "look_up_table_generated")) === true,
    "the hand tables were not ready in time",
    LONG,
  );
  await recordCommands(browser);
  return browser;
}

// A spot as the set-up menu takes it. Sizes are percent of the pot, applied to
// both players; ranges are the top `range` percent of hand classes.
export const riverSpot = {
  board: ["Ks", "7h", "2d", "9c", "4s"],
  pot: 100,
  stack: 100,
  target: 0.5,
  bets: 50,
  raises: 100,
  range: 10,
};

export async function enterSpot(browser, spot) {
  await setNumber(browser, "Starting Pot", spot.pot);
  await setNumber(browser, "Smallest Stack", spot.stack);
  await setNumber(browser, "Target Exploitability", spot.target);
  await chooseBoard(browser, spot.board);
  await setSizes(browser, spot);
  for (const player of ["Out-Of-Position Settings", "In-Position Settings"]) {
    await paintTopRange(browser, player, spot.range);
  }
}

async function setNumber(browser, label, value) {
  await typeInto(browser, await fieldAfter(browser, label), String(value));
}

// Opens the board picker, picks the cards one by one and continues.
export async function chooseBoard(browser, cards) {
  await click(browser, "Select Board");
  await click(browser, "Clear", SHORT);
  for (const card of cards) await (await deckCard(browser, card)).click();
  await click(browser, "Continue");
}

export async function deckCard(browser, card) {
  const element = await browser.$(`[aria-label="${card}"]`);
  await element.waitForDisplayed({ timeout: SHORT });
  return element;
}

// Every street's first bet and raise size of the out-of-position player,
// copied to the in-position player.
async function setSizes(browser, { bets, raises }) {
  const lists = await browser.$$(`${byText("Out-Of-Position Settings")}/following::input`);
  void lists;
  for (const street of ["Flop Actions", "Turn Actions", "River Actions"]) {
    const scope = `${byText(street)}/following::`;
    await typeInto(browser, await fieldAfter(browser, "Allowed Bets", scope), String(bets));
    await typeInto(browser, await fieldAfter(browser, "Allowed Raises", scope), String(raises));
  }
  await click(browser, "Copy Other Bets");
}

// Opens a player's range selector and paints the top `percent` of classes
// with the top-percent control.
export async function paintTopRange(browser, player, percent) {
  const panel = `${byText(player)}/following::`;
  await (await browser.$(`(${panel}${byText("Select Range").slice(2)})[1]`)).click();
  const thumbs = await browser.$$('input[type="range"]');
  const high = thumbs.at(-1);
  await high.click();
  await browser.keys(["End"]);
  for (let i = 100; i > percent; i--) await browser.keys(["ArrowLeft"]);
  await click(browser, "Continue");
}

// What the game info shows: exploitability in percent of the pot, time left
// and elapsed as written, and the solve button's word.
export async function gameInfo(browser) {
  const text = await screenText(browser);
  const exploitability = /([\d.]+)%\s*Of Pot/.exec(text);
  const timeLeft = /Time Left\s*\n?\s*([^\n]+)/.exec(text);
  const elapsed = /Elapsed\s*\n?\s*([^\n]+)/.exec(text);
  const button = ["Stopping", "Stop", "Solve"].find((word) => text.split("\n").includes(word));
  return {
    exploitability: exploitability ? Number(exploitability[1]) : undefined,
    timeLeft: timeLeft?.[1].trim(),
    elapsed: elapsed?.[1].trim(),
    button,
  };
}

export async function waitForButton(browser, word, timeout = LONG) {
  return until(
    browser,
    async () => (await gameInfo(browser)).button === word && gameInfo(browser),
    `the solve button never read "${word}"`,
    timeout,
  );
}

export async function solveFromMenu(browser) {
  const solve = await browser.$(`(${byText("Solve")})[last()]`);
  await solve.click();
  await until(browser, async () => !(await shown(browser, "Game Set-Up")), "the menu stayed open");
}
