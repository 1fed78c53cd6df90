import {
  activeWindow,
  isMinimized,
  launchAgain,
  mainWindow,
  pointerClick,
} from "../lib/desktop.js";
import { heard, listenTo } from "../lib/host.js";
import { startKeldor } from "../lib/keldor.js";
import { assert, until } from "../lib/ui.js";

export const title = "a second launch brings the running window forward with its deep link";

const LINK = "keldor://spot?board=AhKd7c";

export async function run(app) {
  const browser = await startKeldor(app);
  await listenTo(browser, "deep-link");
  const window = await mainWindow();

  await pointerClick(await browser.$('//button[@aria-label="Minimize"]'), window);
  await until(browser, () => isMinimized(window.id), "the window did not minimise");

  await launchAgain([LINK]);
  await until(
    browser,
    async () => !(await isMinimized(window.id)) && (await activeWindow()) === window.id,
    "the running window did not come forward",
  );
  const links = await until(
    browser,
    async () => (await heard(browser, "deep-link")).at(-1),
    "no deep-link event",
  );
  assert(links.includes(LINK), `deep-link brought ${JSON.stringify(links)}`);
}
