import {
  enterSpot,
  flopSpot,
  solveButton,
  solveFromMenu,
  startKeldor,
  waitForGameInfo,
} from "../lib/keldor.js";
import { assert } from "../lib/ui.js";

export const title = "a flop spot stops from the page while solving and resumes on Solve";

export async function run(app) {
  const browser = await startKeldor(app);
  await enterSpot(browser, flopSpot);
  await solveFromMenu(browser);

  const solving = await waitForGameInfo(
    browser,
    (info) => info.button === "Stop" && info.exploitability > 0,
    "no progress was shown while solving",
  );
  await solveButton(browser);
  const stopped = await waitForGameInfo(
    browser,
    (info) => info.button === "Solve",
    "it never stopped",
  );
  assert(
    stopped.exploitability > flopSpot.target,
    `it had already solved: ${stopped.exploitability}`,
  );
  await browser.pause(2500);
  const idle = await waitForGameInfo(browser, (info) => info.button === "Solve", "it restarted");
  assert(idle.elapsed === stopped.elapsed, `elapsed ran on while stopped: ${idle.elapsed}`);

  await solveButton(browser);
  await waitForGameInfo(
    browser,
    (info) => info.button === "Stop" && info.exploitability < stopped.exploitability,
    "training did not go on after Solve",
  );
  await solveButton(browser);
  const last = await waitForGameInfo(
    browser,
    (info) => info.button === "Solve",
    "it never stopped again",
  );
  assert(last.exploitability < solving.exploitability, "the exploitability did not fall");
}
