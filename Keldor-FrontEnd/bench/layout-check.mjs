// The layout check: the production page on the recorded solved spot, in headless Chromium, in
// every language at four window sizes, with the set-up menu (and its range selector) open and then
// with each main-panel view. In every state, every visible text must fit its box and stay inside
// the boxes that clip it (text the layout shortens with an ellipsis excepted), every panel that
// should show something must show it, every hand matrix must start with AA at its top left and the
// node strip must show its newest node. Prints each fault and a "N passed, N failed" line.
//   node bench/layout-check.mjs [language...]
// Build the harness first (bench/layout-check.sh does both).
import { launchChromium } from "./chromium.mjs";
import { preview } from "vite";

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
const PORT = 5176;
const URL = `http://localhost:${PORT}/bench/harness.html?spot=turn-s2`;
const MENU = 'aside[aria-hidden="false"]';
const SHEET = '[aria-hidden="false"] > section[role="dialog"]';

// Runs in the page: the faults of the screen as it stands, as short descriptions.
function layoutFaults({ scope, panels, matrices, strip }) {
  const TOLERANCE = 1.5;
  const faults = [];
  const root = document.querySelector(scope);
  if (!root) return [`nothing matches ${scope}`];
  // Nothing changes while the check runs, so each element's style is read once.
  const styles = new Map();
  const style = (el) => {
    let s = styles.get(el);
    if (!s) {
      const { display, overflowX, overflowY, textOverflow } = getComputedStyle(el);
      s = { display, overflowX, overflowY, textOverflow };
      styles.set(el, s);
    }
    return s;
  };
  const clips = (s) => s.overflowX !== "visible" || s.overflowY !== "visible";
  const scrolls = (s) => /auto|scroll/.test(s.overflowX + s.overflowY);
  const name = (el) => {
    const cls = [...el.classList].map((c) => c.replace(/^_|_[\w-]{5}$/g, "")).join(".");
    return `${el.tagName.toLowerCase()}${cls ? `.${cls}` : ""}`;
  };
  const across = (inner, outer) =>
    inner.left >= outer.left - TOLERANCE && inner.right <= outer.right + TOLERANCE;
  const inside = (inner, outer) =>
    across(inner, outer) &&
    inner.top >= outer.top - TOLERANCE &&
    inner.bottom <= outer.bottom + TOLERANCE;
  const meets = (a, b) =>
    a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 && b.top < a.bottom - 1;
  const shown = (el) =>
    el.checkVisibility({ opacityProperty: true, visibilityProperty: true }) &&
    !el.closest('[aria-hidden="true"], [inert]');
  const viewport = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  // Whether an element is in view, or can be scrolled into view, through every box that clips it.
  const reachable = (el) => {
    let r = el.getBoundingClientRect();
    for (
      let outer = el.parentElement;
      outer && outer !== document.body;
      outer = outer.parentElement
    ) {
      const s = style(outer);
      if (!clips(s)) continue;
      if (scrolls(s)) r = outer.getBoundingClientRect();
      else if (!meets(r, outer.getBoundingClientRect())) return false;
    }
    return meets(r, viewport);
  };

  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    if (!text.data.trim() || !text.parentElement || !shown(text.parentElement)) continue;
    const range = document.createRange();
    range.selectNodeContents(text);
    const rect = range.getBoundingClientRect();
    if (rect.width === 0 || rect.height === 0) continue;
    // The text's own box, its nearest ancestor that is not a plain inline: glyphs may rise above
    // a tight line height, so only its width counts.
    let box = text.parentElement;
    while (box.parentElement && /^(inline|contents)$/.test(style(box).display))
      box = box.parentElement;
    const boxStyle = style(box);
    const ellipsised = boxStyle.textOverflow === "ellipsis" && clips(boxStyle);
    const label = `"${text.data.trim().slice(0, 40)}" in ${name(box)}`;
    const problems = [];
    if (!ellipsised && !scrolls(boxStyle) && !across(rect, box.getBoundingClientRect()))
      problems.push("does not fit its box");
    // Every box around it, up to the first that scrolls: the text must stay within their width,
    // and within the whole of those that clip it (unless they hide it entirely).
    let hidden = false;
    let spilled = false;
    const own = ellipsised || scrolls(boxStyle) ? box.getBoundingClientRect() : rect;
    for (let el = box.parentElement; el && el !== document.body; el = el.parentElement) {
      const s = style(el);
      if (/^(inline|contents)$/.test(s.display)) continue;
      const outer = el.getBoundingClientRect();
      if (clips(s) && !meets(own, outer)) hidden = true;
      else if (clips(s) && !scrolls(s) && !inside(own, outer))
        problems.push(`is cut by ${name(el)}`);
      else if (!spilled && !across(own, outer)) {
        spilled = true;
        problems.push(`spills out of ${name(el)}`);
      }
      if (scrolls(s) || hidden) break;
    }
    if (hidden || !meets(rect, viewport)) continue;
    if (!scrolls(boxStyle) && (rect.left < -TOLERANCE || rect.right > innerWidth + TOLERANCE))
      problems.push("leaves the window");
    if (problems.length) faults.push(`${label} ${problems.join(", ")}`);
  }

  // Panels that must show content: some visible text or drawing inside their visible area.
  for (const selector of panels) {
    const panel = root.querySelector(selector);
    if (!panel) {
      faults.push(`${selector} is missing`);
      continue;
    }
    const area = panel.getBoundingClientRect();
    const body = [...panel.querySelectorAll("span, div, td, th, canvas, svg, button")].filter(
      (el) =>
        shown(el) &&
        !el.closest('[role="tablist"]') &&
        el.getBoundingClientRect().width > 0 &&
        meets(el.getBoundingClientRect(), area) &&
        (el.tagName === "CANVAS" || el.tagName === "svg" || el.textContent.trim() !== ""),
    );
    if (body.length === 0) faults.push(`${selector} is empty`);
  }

  // Hand matrices: as many visible as the view shows, each with AA at its top left.
  const grids = [...root.querySelectorAll('[class*="_matrix_"]')].filter(
    (el) => el.children.length === 169 && shown(el),
  );
  const visible = grids.filter((grid) => {
    const cells = [...grid.children].map((cell) => ({ cell, r: cell.getBoundingClientRect() }));
    const first = cells.reduce((a, b) =>
      b.r.top < a.r.top - 1 || (Math.abs(b.r.top - a.r.top) <= 1 && b.r.left < a.r.left) ? b : a,
    );
    const name = first.cell.textContent.trim().slice(0, 3);
    if (!/^AA/.test(name)) faults.push(`a hand matrix starts with ${name}, not AA`);
    return reachable(first.cell);
  });
  if (visible.length < matrices)
    faults.push(`${visible.length} hand matrices in view, ${matrices} expected`);

  // The wide strip ends on its newest node (the narrow one centres the active node instead).
  if (strip) {
    const scroller = root.querySelector('[data-testid="node-strip"]');
    const last = scroller?.lastElementChild;
    if (!last || !inside(last.getBoundingClientRect(), scroller.getBoundingClientRect()))
      faults.push("the newest node is out of the strip's view");
  }
  return faults;
}

const server = await preview({
  configFile: "bench/vite.config.ts",
  preview: { port: PORT, strictPort: true },
  logLevel: "warn",
});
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
    const faults = await page.evaluate(layoutFaults, {
      panels: [],
      matrices: 0,
      strip: false,
      ...options,
    });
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
    await page.evaluate((code) => {
      localStorage.setItem("uiLanguage", code);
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
      await check(`${at} equities`, common);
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
