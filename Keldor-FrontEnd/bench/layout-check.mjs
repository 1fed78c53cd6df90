// The layout check: the production page on the recorded solved spot, in headless Chromium, in
// every language at four window sizes, with the set-up menu (and its range selector) open and then
// with each main-panel view, judged by the rules of layout-rules.mjs (which the real window's
// end-to-end scenario shares). Prints each fault and a "N passed, N failed" line.
//   node bench/layout-check.mjs [language...]
// Build the harness first (bench/layout-check.sh does both).
import { launchChromium } from "./chromium.mjs";
import { layoutFaults } from "./layout-rules.mjs";
import { serveHarness } from "./preview.mjs";

const LANGUAGES = [
  ...["en", "ar", "zh", "nl", "fr", "de", "hi", "it"],
  ...["ja", "ko", "pl", "pt", "ru", "es", "sv", "tr"],
];
const SIZES = [
  [1800, 1000],
  [1366, 768],
  [1000, 700],
  [500, 650],
];
const MENU = 'aside[aria-hidden="false"]';
const SHEET = '[aria-hidden="false"] > section[role="dialog"]';

const { server, origin } = await serveHarness();
const URL = `${origin}/bench/harness.html?spot=turn-s2`;
const browser = await launchChromium();
let passed = 0;
let failed = 0;
try {
  const page = await browser.newPage();
  page.on("pageerror", (e) => {
    console.error("page error:", e.message);
  });
  // Settle: two frames after the last change, with every transition cut short.
  const settle = async (ms = 40) => {
    await page.waitForTimeout(ms);
    await page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))),
    );
  };
  const check = async (state, options) => {
    const faults = await page.evaluate(layoutFaults, options);
    if (faults.length === 0) passed++;
    else {
      failed++;
      for (const fault of [...new Set(faults)]) console.log(`FAIL ${state}: ${fault}`);
    }
  };
  const clickTab = async (list, index) => {
    await page.locator(`[data-testid="${list}"] [role="tab"]`).nth(index).click();
  };

  for (const language of process.argv.slice(2).length ? process.argv.slice(2) : LANGUAGES) {
    await page.setViewportSize({ width: SIZES[0][0], height: SIZES[0][1] });
    await page.goto(URL);
    // Each language opens as the program does when it starts: the page keeps its place in the
    // tree through a reload, and the last language ended deep in the recorded line.
    await page.evaluate((code) => {
      localStorage.setItem("uiLanguage", code);
      sessionStorage.clear();
    }, language);
    await page.reload();
    await page.addStyleTag({
      content:
        "*, *::before, *::after { transition: none !important; animation: none !important; }",
    });
    // The recorded spot is a tree the host already holds, so the page opens on its solution;
    // "New" opens the menu over it.
    await page.locator('aside[aria-hidden="true"]').waitFor({ state: "attached", timeout: 60000 });
    await page.locator('button[class*="_new_"]').click();
    await page.locator(`${MENU} button[aria-label="Close"]`).waitFor({ timeout: 60000 });

    for (const [width, height] of SIZES) {
      const at = `${language} ${width}x${height}`;
      await page.setViewportSize({ width, height });
      await settle(80);
      await check(`${at} set-up menu`, { scope: MENU });
      // The out-of-position player's "Select Range", then the range selector's own close.
      await page.locator(`${MENU} [class*="_rangeLine_"] button`).first().click();
      await settle(80);
      await check(`${at} range selector`, { scope: SHEET, matrices: 1 });
      await page.locator(`${SHEET} button[aria-label="Close"]`).first().click();
      await settle();
    }

    await page.locator(`${MENU} button[aria-label="Close"]`).click();
    // The widest figures the game info shows: exploitability capped at 100 %, hours left.
    await page.evaluate(() => {
      const detail = { exploitability: 250, remainingTime: 7505 };
      window.dispatchEvent(new CustomEvent("keldor:solver_iteration_complete", { detail }));
    });
    for (const [width, height] of SIZES) {
      const at = `${language} ${width}x${height}`;
      const wide = width >= 1000;
      await page.setViewportSize({ width, height });
      await settle(80);
      const panels = (
        wide
          ? ["node-strip", "main-panel", "actions-panel", "pocket-panel", "made-panel"]
          : ["node-strip", "main-panel", "lower-panel"]
      ).map((panel) => `[data-testid="${panel}"]`);
      const common = { scope: "body", panels, strip: wide };
      await clickTab("main-options", 0);
      await settle(80);
      await check(`${at} hands`, { ...common, matrices: 1 });
      await clickTab("main-options", 1);
      await page.locator('[data-testid="main-panel"] canvas').first().waitFor({ timeout: 20000 });
      await settle(80);
      await check(`${at} equities`, { ...common, charts: 1 });
      await clickTab("main-options", 2);
      await settle(80);
      if (wide) await check(`${at} ranges`, { ...common, matrices: 2 });
      else {
        await check(`${at} ranges`, { scope: SHEET, matrices: 2 });
        await page.locator(`${SHEET} button[aria-label="Close"]`).first().click();
        await settle();
      }
      // The lower panels' other views.
      await clickTab("main-options", 0);
      if (wide) {
        for (const panel of ["pocket-panel", "made-panel"])
          await page.locator(`[data-testid="${panel}"] [role="tab"]`).nth(1).click();
        await settle(80);
        await check(`${at} hands table, draws`, { ...common, matrices: 1 });
        for (const panel of ["pocket-panel", "made-panel"])
          await page.locator(`[data-testid="${panel}"] [role="tab"]`).nth(0).click();
      } else {
        for (const [index, view] of [
          [1, "made hands"],
          [2, "actions"],
        ]) {
          await clickTab("lower-options", index);
          await settle(80);
          await check(`${at} ${view}`, { ...common, matrices: 1 });
        }
        await clickTab("lower-options", 0);
      }
    }

    // Down the recorded line in the narrowest wide window, more nodes than the strip shows at
    // once: check, check, the river card; the strip must end on the newest node.
    await page.setViewportSize({ width: 1000, height: 700 });
    const card = (i) => page.locator(`[data-testid="node-strip"] > *`).nth(i);
    await card(0).locator('[role="button"]').nth(0).click();
    await card(1).locator('[role="button"]').nth(0).click();
    await page.locator(`${SHEET} [data-card="52"]`).click();
    await page.locator(`${SHEET} [class*="_continue_"]`).click();
    await card(3).waitFor();
    // The strip scrolls there smoothly, 50 ms after the nodes changed.
    await page
      .waitForFunction(
        () => {
          const strip = document.querySelector('[data-testid="node-strip"]');
          return strip.scrollLeft + strip.clientWidth >= strip.scrollWidth - 1;
        },
        null,
        { timeout: 3000 },
      )
      .catch(() => {});
    await settle(80);
    await check(`${language} 1000x700 walked to the river`, {
      scope: "body",
      panels: ['[data-testid="node-strip"]', '[data-testid="main-panel"]'],
      matrices: 1,
      strip: true,
    });
  }
} finally {
  await browser.close();
  await new Promise((done) => server.httpServer.close(done));
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
