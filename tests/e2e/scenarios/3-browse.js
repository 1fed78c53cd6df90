import {
  chooseAction,
  chooseTab,
  dealCard,
  enterSpot,
  lastCardActions,
  mainMatrix,
  matrixCell,
  matrixVeils,
  playerCardCount,
  selectPlayerCard,
  solveFromMenu,
  startKeldor,
  turnSpot,
  waitForSolved,
} from "../lib/keldor.js";
import { SHORT, assert, settle, until, visibleAtCentre } from "../lib/ui.js";
import { elementBox, steadyPixels } from "../lib/desktop.js";

export const title = "the node strip walks a solved turn spot and every view follows the node";

// What the user sees of the node: the actions of the strip's last card and a
// panel's pixels.
async function view(browser, picture) {
  await settle(browser);
  return { actions: (await lastCardActions(browser)).join(", "), panel: await picture() };
}

async function step(browser, panel, before, act, expected) {
  await act();
  const after = await until(
    browser,
    async () => {
      const seen = await view(browser, panel);
      return seen.actions === expected && seen;
    },
    async () =>
      `after the step the last node offers ${(await view(browser, panel)).actions}, not ${expected}`,
  );
  assert(after.panel !== before.panel, `the panel did not change for ${expected}`);
  return after;
}

export async function run(app) {
  const browser = await startKeldor(app);
  await enterSpot(browser, turnSpot);
  await solveFromMenu(browser);
  await waitForSolved(browser);

  const matrix = async () =>
    (await steadyPixels(await elementBox(await mainMatrix(browser)))).toString("base64");
  let seen = await view(browser, matrix);
  assert(seen.actions === "Check, Bet 50, All-In", `the root offers ${seen.actions}`);
  seen = await step(
    browser,
    matrix,
    seen,
    () => chooseAction(browser, "Check"),
    "Check, Bet 50, All-In",
  );
  assert((await playerCardCount(browser)) === 2, "the in-position node did not join the strip");
  // A raise over two thirds of the stack becomes the all-in; checking behind
  // deals the river, and the card picker opens by itself.
  await chooseAction(browser, "Check");
  seen = await step(browser, matrix, seen, () => dealCard(browser, "A♥"), "Check, Bet 50, All-In");
  seen = await step(
    browser,
    matrix,
    seen,
    () => chooseAction(browser, "Bet 50"),
    "Fold, Call, All-In",
  );

  // Read from the canvas itself: an element screenshot would scroll the sliding panels.
  const chart = async () => {
    await (await browser.$("canvas")).waitForExist({ timeout: SHORT });
    return browser.execute(() => document.querySelector("canvas").toDataURL());
  };
  await chooseTab(browser, "Equities");
  const facingBet = await view(browser, chart);
  await step(browser, chart, facingBet, () => selectPlayerCard(browser, 1), "Fold, Call, All-In");
  await chooseTab(browser, "Hands");

  // Hovering veils a class lightly; a click locks it and veils every other class.
  await (await matrixCell(browser, "AKs")).moveTo();
  await until(
    browser,
    async () => (await matrixVeils(browser)).AKs === 0.35,
    "hovering AKs showed no veil",
  );
  await (await matrixCell(browser, "AKs")).click();
  await (await matrixCell(browser, "AA")).moveTo();
  const locked = await matrixVeils(browser);
  assert(locked.AKs === 0 && locked.AA === 0.75, `locked AKs veils ${JSON.stringify(locked)}`);
  const reset = await browser.$('//button[normalize-space()="Reset"]');
  assert(await visibleAtCentre(browser, reset), "Reset is cut off at the panel's edge");
  await reset.click();
  await until(browser, async () => (await matrixVeils(browser)).AKs === 0, "Reset left the lock");
}
