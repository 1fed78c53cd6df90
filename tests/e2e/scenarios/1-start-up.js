import { mainWindow } from "../lib/desktop.js";
import { PLAYERS, field, fullClasses, menuBoard, startKeldor } from "../lib/keldor.js";
import { assert } from "../lib/ui.js";

export const title = "the window opens on the set-up menu with the host's default spot";

export async function run(app) {
  const browser = await startKeldor(app);

  const window = await mainWindow();
  assert(window?.width === 1800 && window.height === 1000, `window is ${JSON.stringify(window)}`);

  const amounts = [
    await (await field(browser, "Starting Pot")).getValue(),
    await (await field(browser, "Smallest Stack")).getValue(),
  ];
  assert(amounts.join() === "25,50", `pot and stack show ${amounts.join(" and ")}`);
  const board = (await menuBoard(browser)).join(" ");
  assert(board === "A♥ J♥ T♦ 8♦ Q♥", `the board shows ${board}`);
  // The page's own defaults hold 77 and 110 classes; the host's 76 and 92.
  const classes = [];
  for (const player of PLAYERS) classes.push(await fullClasses(browser, player));
  assert(classes.join() === "76,92", `the ranges hold ${classes.join(" and ")} classes`);
}
