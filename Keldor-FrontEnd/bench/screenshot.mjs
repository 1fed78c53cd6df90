// Screenshots of the page on recorded node views, for looking at the layouts:
//   node bench/screenshot.mjs <url> <out.png> <width>x<height> [actions...]
// An action is "click:<selector>", "hover:<selector>", "wait:<ms>" or "event:<name>:<json>" (a
// host event such as solver_iteration_complete), run in order after the set-up menu has closed.
import { launchChromium } from "./chromium.mjs";

const [url, out, size = "1800x1000", ...actions] = process.argv.slice(2);
const [width, height] = size.split("x").map(Number);
const browser = await launchChromium();
try {
  const page = await browser.newPage({ viewport: { width, height } });
  page.on("pageerror", (e) => console.error("page error:", e.message));
  page.on("console", (m) => m.type() === "error" && console.error("console:", m.text()));
  await page.goto(url);
  // The recorded spot is a tree the host already holds: the page opens on its solution.
  await page
    .locator('aside[aria-label="Game Set-Up"][aria-hidden="true"]')
    .waitFor({ state: "attached", timeout: 60000 });
  await page.waitForTimeout(600);
  for (const action of actions) {
    const [kind, ...rest] = action.split(":");
    const arg = rest.join(":");
    if (kind === "click") await page.locator(arg).first().click();
    else if (kind === "hover") await page.locator(arg).first().hover();
    else if (kind === "wait") await page.waitForTimeout(Number(arg));
    else if (kind === "event") {
      const [name, ...json] = arg.split(":");
      await page.evaluate(
        ([event, detail]) => window.dispatchEvent(new CustomEvent(`keldor:${event}`, { detail })),
        [name, JSON.parse(json.join(":"))],
      );
    }
  }
  await page.waitForTimeout(400);
  await page.screenshot({ path: out });
} finally {
  await browser.close();
}
