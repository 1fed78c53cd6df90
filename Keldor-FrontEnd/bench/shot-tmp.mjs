import { launchChromium } from "/work/wt/page/Keldor-FrontEnd/bench/chromium.mjs";
import { preview } from "vite";
const [lang, size, out, ...clicks] = process.argv.slice(2);
const [width, height] = size.split("x").map(Number);
const server = await preview({ configFile: "bench/vite.config.ts", preview: { port: 5177, strictPort: true }, logLevel: "warn" });
const browser = await launchChromium();
const page = await browser.newPage({ viewport: { width, height } });
await page.goto("http://localhost:5177/bench/harness.html?spot=turn-s2");
await page.evaluate((c) => localStorage.setItem("uiLanguage", c), lang);
await page.reload();
const close = page.locator('aside[aria-hidden="false"] button[aria-label="Close"]');
await close.waitFor();
for (const c of clicks) {
  if (c === "close") await close.click();
  else if (c.startsWith("wait")) await page.waitForTimeout(Number(c.slice(4)));
  else await page.locator(c).first().click();
  await page.waitForTimeout(500);
}
await page.waitForTimeout(800);
await page.screenshot({ path: out });
await browser.close(); server.httpServer.close();
