import { mainWindow } from "../lib/desktop.js";
import { boardShown, rangeClassCount, startKeldor } from "../lib/keldor.js";
import { assert, fieldAfter } from "../lib/ui.js";

export const title = "the window opens on the set-up menu with the host's default spot";

export async function run(app) {
  const browser = await startKeldor(app);

  const window = await mainWindow();
  assert(window?.width === 1800 && window.height === 1000, `window is ${JSON.stringify(window)}`);

  assert((await (await fieldAfter(browser, "Starting Pot")).getValue()) === "25", "pot");
  assert((await (await fieldAfter(browser, "Smallest Stack")).getValue()) === "50", "stack");
  const board = await boardShown(browser);
  assert(board.join(" ") === "Ah Jh Td 8d Qh", `board shows ${board.join(" ")}`);
  // The page's own defaults hold 77 and 110 classes; the host's 76 and 92.
  const ranges = [
    await rangeClassCount(browser, "Out-Of-Position Settings"),
    await rangeClassCount(browser, "In-Position Settings"),
  ];
  assert(ranges.join() === "76,92", `ranges hold ${ranges.join(" and ")} classes`);
}
