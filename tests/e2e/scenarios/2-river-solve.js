import { enterSpot, gameInfo, riverSpot, solveFromMenu, startKeldor } from "../lib/keldor.js";
import { LONG, assert, until } from "../lib/ui.js";

export const title = "a river spot entered in the set-up menu solves to its target";

export async function run(app) {
  const browser = await startKeldor(app);
  await enterSpot(browser, riverSpot);
  await solveFromMenu(browser);

  const finished = await until(
    browser,
    async () => {
      const info = await gameInfo(browser);
      return info.button === "Solve" && info.exploitability > 0 && info;
    },
    "solving never finished",
    LONG,
  );
  assert(finished.exploitability <= riverSpot.target, `exploitability ${finished.exploitability}`);
  assert(finished.timeLeft === "0 Secs", `time left ${finished.timeLeft}`);
}
