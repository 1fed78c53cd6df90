import {
  enterSpot,
  flopSpot,
  gameInfo,
  solveFromMenu,
  startKeldor,
  waitForButton,
} from "../lib/keldor.js";
import { LONG, assert, click, until } from "../lib/ui.js";

export const title = "a flop spot stops from the page while solving and resumes on Solve";

export async function run(app) {
  const browser = await startKeldor(app);
  await enterSpot(browser, flopSpot);
  await solveFromMenu(browser);

  const solving = await until(
    browser,
    async () => {
      const info = await gameInfo(browser);
      return info.button === "Stop" && info.exploitability > 0 && info;
    },
    "no progress was shown while solving",
    LONG,
  );
  await click(browser, "Stop");
  const stopped = await waitForButton(browser, "Solve");
  assert(stopped.exploitability > flopSpot.target, `stopped at ${stopped.exploitability}`);
  await browser.pause(2000);
  const later = await gameInfo(browser);
  assert(later.elapsed === stopped.elapsed, "the elapsed time ran on after the stop");

  await click(browser, "Solve");
  await waitForButton(browser, "Stop");
  const resumed = await until(
    browser,
    async () => {
      const info = await gameInfo(browser);
      return info.exploitability < stopped.exploitability && info;
    },
    "training did not go on after Solve",
    LONG,
  );
  assert(resumed.exploitability < solving.exploitability, "exploitability did not fall");
  await click(browser, "Stop");
  await waitForButton(browser, "Solve");
}
