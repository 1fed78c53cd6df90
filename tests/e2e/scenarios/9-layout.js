import { layoutFaults } from "../../../Keldor-FrontEnd/bench/layout-rules.mjs";
import {
  chooseLanguage,
  enterSpot,
  solveFromMenu,
  startKeldor,
  turnSpot,
  waitForSolved,
} from "../lib/keldor.js";
import { assert, layoutStill, until } from "../lib/ui.js";

export const title =
  "a solved spot keeps every text, column and chart whole in the real window, in four languages at four sizes";

// The Chromium layout check sweeps every language over the recorded spot; WebKit sets text and
// tables differently, so the same rules run here too, on a fresh solve, in the languages whose
// scripts and word lengths differ most.
const LANGUAGES = [
  { code: "en", name: "English" },
  { code: "de", name: "Deutsch" },
  { code: "ar", name: "العربية" },
  { code: "ja", name: "日本語" },
];
const SIZES = [
  [1000, 700],
  [1366, 768],
  [1800, 1000],
  [500, 650],
];
// The window's least size: the narrow layout.
const NARROW = SIZES.at(-1);
const MENU = 'aside[aria-hidden="false"]';
const SHEET = '[aria-hidden="false"] > section[role="dialog"]';

// The page follows the window in its next frames: it has followed once the layout that suits the
// size stands (the narrow one puts the lower panels under a bar of their own).
async function resize(browser, width, height) {
  await browser.setWindowSize(width, height);
  const panel = width < 1000 ? "lower-panel" : "made-panel";
  await until(
    browser,
    () =>
      browser.execute(
        (w, h, selector) =>
          innerWidth === w && innerHeight === h && document.querySelector(selector) !== null,
        width,
        height,
        `[data-testid="${panel}"]`,
      ),
    async () =>
      `the page did not take the ${width} x ${height} window's layout: it has ${await browser.execute(
        () => `${innerWidth} x ${innerHeight}`,
      )}`,
  );
}

// Clicks a tab the way the page's own list does, without the pointer: only the layout is judged.
async function clickTab(browser, list, index) {
  const clicked = await browser.execute(
    (selector, i) => {
      const tab = document.querySelectorAll(`${selector} [role="tab"]`)[i];
      tab?.click();
      return tab !== undefined;
    },
    `[data-testid="${list}"]`,
    index,
  );
  assert(clicked, `${list} has no tab ${index}`);
}

// The rules judge the view once it stands: the page lays a newly shown panel out again once it has
// measured it, and the chart is drawn a moment after it is shown (its library loads with the first
// look), both late on a busy machine.
async function faults(browser, rules) {
  const scope = rules.scope ?? "body";
  await layoutStill(browser, scope, rules.charts ?? 0);
  return browser.execute(layoutFaults, { scope, ...rules });
}

// The views of each layout, as [label, tabs to click, rules]; every view of a layout is checked.
const WIDE_PANELS = ["node-strip", "main-panel", "actions-panel", "pocket-panel", "made-panel"];
const NARROW_PANELS = ["node-strip", "main-panel", "lower-panel"];
const panels = (names) => names.map((name) => `[data-testid="${name}"]`);

const WIDE_VIEWS = [
  [
    "hands, squares, made hands",
    [
      ["main-options", 0],
      ["pocket-panel", 0],
      ["made-panel", 0],
    ],
    { matrices: 1, strip: true },
  ],
  [
    "equities, hands table",
    [
      ["main-options", 1],
      ["pocket-panel", 1],
    ],
    { charts: 1, strip: true, picture: true },
  ],
  [
    "ranges, draws",
    [
      ["main-options", 2],
      ["made-panel", 1],
    ],
    { matrices: 2, strip: true },
  ],
];
const NARROW_VIEWS = [
  [
    "hands, squares",
    [
      ["main-options", 0],
      ["lower-options", 0],
      ["lower-panel", 0],
    ],
    { matrices: 1 },
  ],
  [
    "equities, hands table",
    [
      ["main-options", 1],
      ["lower-panel", 1],
    ],
    { charts: 1, picture: true },
  ],
  [
    "equities, made hands",
    [
      ["lower-options", 1],
      ["lower-panel", 0],
    ],
    { charts: 1, picture: true },
  ],
  ["draws", [["lower-panel", 1]], { charts: 1 }],
  ["actions", [["lower-options", 2]], { charts: 1 }],
];

export async function run(app) {
  const browser = await startKeldor(app);
  await enterSpot(browser, turnSpot);
  await solveFromMenu(browser);
  await waitForSolved(browser);
  await browser.execute(() => {
    const style = document.createElement("style");
    style.textContent =
      "*, *::before, *::after { transition: none !important; animation: none !important; }";
    document.head.append(style);
  });
  // The pocket hands show the hovered class, initially one outside these narrow ranges: AA has
  // rows. The pointer itself stays on the title bar, where the language list leaves it.
  await browser.execute(() => {
    const panel = document.querySelector('[data-testid="main-panel"]');
    const name = [...panel.querySelectorAll("span")].find((s) => s.textContent.trim() === "AA");
    name.parentElement.dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
  });

  const found = [];
  try {
    for (const { code, name } of LANGUAGES) {
      await chooseLanguage(browser, name);
      await until(
        browser,
        async () => (await browser.execute(() => document.documentElement.lang)) === code,
        `${name} was not chosen`,
      );
      for (const [width, height] of SIZES) {
        await resize(browser, width, height);
        const narrow = width === NARROW[0];
        const size = narrow ? "narrow" : `${width}x${height}`;
        const common = { panels: panels(narrow ? NARROW_PANELS : WIDE_PANELS) };
        for (const [view, tabs, rules] of narrow ? NARROW_VIEWS : WIDE_VIEWS) {
          for (const [list, index] of tabs) await clickTab(browser, list, index);
          const { picture, ...only } = rules;
          const viewFaults = await faults(browser, { ...common, ...only });
          for (const fault of viewFaults)
            found.push(`${code} ${width}x${height} ${view}: ${fault}`);
          // A view with faults is kept as it was judged.
          if (viewFaults.length > 0 || (picture && (narrow || width === SIZES[0][0])))
            await app.screenshot(
              `${viewFaults.length > 0 ? "fault-" : ""}${code}-${size}-${view.replace(/\W+/g, "-")}`,
            );
        }
        // "New" opens the set-up menu over the solution; its own close leaves the solution.
        await browser.execute(() => document.querySelector('button[class*="_new_"]').click());
        for (const fault of await faults(browser, { scope: MENU }))
          found.push(`${code} ${width}x${height} set-up menu: ${fault}`);
        await browser.execute((menu) => {
          document.querySelector(`${menu} button[aria-label="Close"]`).click();
        }, MENU);
        if (narrow) {
          // "Ranges" opens the range compare as a sheet.
          await clickTab(browser, "main-options", 2);
          for (const fault of await faults(browser, { scope: SHEET, matrices: 2 }))
            found.push(`${code} ${width}x${height} ranges: ${fault}`);
          await browser.execute((sheet) => {
            document.querySelector(`${sheet} button[aria-label="Close"]`).click();
          }, SHEET);
        }
      }
    }
  } finally {
    // The later scenarios read English texts.
    await chooseLanguage(browser, LANGUAGES[0].name);
  }
  assert(found.length === 0, `layout faults in the real window:\n${found.join("\n")}`);
}
