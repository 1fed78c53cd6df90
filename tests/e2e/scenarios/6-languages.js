import {
  chooseAction,
  chooseLanguage,
  dealCard,
  enterSpot,
  playerCardCount,
  selectPlayerCard,
  solveFromMenu,
  startKeldor,
  turnSpot,
  waitForSolved,
} from "../lib/keldor.js";
import { SHORT, assert, settle, until, visibleAtCentre } from "../lib/ui.js";

export const title =
  "Japanese and Arabic re-render the texts, Arabic text runs right to left in the same layout, and the choice stays";

const LANGUAGES = {
  english: { name: "English", lang: "en", runs: "ltr", script: /^Game Set-Up$/ },
  japanese: { name: "日本語", lang: "ja", runs: "ltr", script: /[\u3040-\u30ff\u4e00-\u9fff]/ },
  arabic: { name: "العربية", lang: "ar", runs: "rtl", script: /[\u0600-\u06ff]/ },
};

// The set-up menu's title as drawn: its words, the way its letters run, the side it sits on and
// the direction of the page's layout (which no language changes).
function menuTitle(browser) {
  return browser.execute(() => {
    const menu = document.querySelector("aside");
    const heading = menu.querySelector("header h2");
    const text = heading.firstChild;
    const letter = (i) => {
      const range = document.createRange();
      range.setStart(text, i);
      range.setEnd(text, i + 1);
      return range.getBoundingClientRect();
    };
    const box = menu.getBoundingClientRect();
    const words = heading.getBoundingClientRect();
    const first = letter(0);
    const last = letter(text.length - 1);
    return {
      lang: document.documentElement.lang,
      layout: getComputedStyle(menu).direction,
      text: heading.textContent,
      runs: first.left > last.left ? "rtl" : "ltr",
      side: words.left + words.width / 2 < box.left + box.width / 2 ? "left" : "right",
    };
  });
}

// A language's texts load when it is first chosen, so the switch takes a moment.
async function expectLanguage(browser, { lang, runs, script }) {
  let shown;
  await until(
    browser,
    async () => {
      shown = await menuTitle(browser);
      return (
        shown.lang === lang &&
        shown.runs === runs &&
        shown.layout === "ltr" &&
        shown.side === "left" &&
        script.test(shown.text)
      );
    },
    () =>
      `expected ${lang} text running ${runs} on the left, the menu shows ${JSON.stringify(shown)}`,
  );
}

// The main panel's hand matrix: whether it is drawn in view with AA at its top left.
function mainMatrixCorner(browser) {
  return browser.execute(() => {
    const panel = document.querySelector('[data-testid="main-panel"]');
    const grid = [...panel.querySelectorAll("div")].find((el) => el.children.length === 169);
    if (!grid) return null;
    const cells = [...grid.children];
    const at = (cell) => cell.getBoundingClientRect();
    const corner = cells.reduce((a, b) =>
      at(b).top < at(a).top - 1 || (Math.abs(at(b).top - at(a).top) <= 1 && at(b).left < at(a).left)
        ? b
        : a,
    );
    return corner;
  });
}

// Whether the strip's newest node is wholly in the strip's view.
function newestNodeInView(browser) {
  return browser.execute(() => {
    const strip = document.querySelector('[data-testid="node-strip"]');
    const box = strip.getBoundingClientRect();
    const last = strip.lastElementChild.getBoundingClientRect();
    return last.left >= box.left - 1 && last.right <= box.right + 1;
  });
}

export async function run(app) {
  let browser = await startKeldor(app);
  await chooseLanguage(browser, LANGUAGES.japanese.name);
  await expectLanguage(browser, LANGUAGES.japanese);
  await app.screenshot("japanese");

  await chooseLanguage(browser, LANGUAGES.arabic.name);
  await expectLanguage(browser, LANGUAGES.arabic);

  await app.quit();
  browser = await startKeldor(app);
  await expectLanguage(browser, LANGUAGES.arabic);
  await app.screenshot("arabic-after-restart");

  // The spot is entered by its English labels, then read in Arabic: a solved turn spot walked
  // to the river, more nodes than the strip shows at once.
  await chooseLanguage(browser, LANGUAGES.english.name);
  await expectLanguage(browser, LANGUAGES.english);
  await enterSpot(browser, turnSpot);
  await solveFromMenu(browser);
  await waitForSolved(browser);
  const walk = async (act, cards) => {
    await act();
    await until(
      browser,
      async () => (await playerCardCount(browser)) === cards,
      `the strip did not reach ${cards} player nodes`,
    );
  };
  await walk(() => chooseAction(browser, "Check"), 2);
  await chooseAction(browser, "Check");
  // Checking behind deals the river: the card picker opens by itself.
  await (
    await browser.$('//*[@aria-hidden="false"]/section[@role="dialog"]//button[@aria-pressed]')
  ).waitForExist({ timeout: SHORT });
  await walk(() => dealCard(browser, "A♥"), 3);
  await walk(() => chooseAction(browser, "Bet 50"), 4);
  await settle(browser);

  await chooseLanguage(browser, LANGUAGES.arabic.name);
  await until(
    browser,
    async () => (await browser.execute(() => document.documentElement.lang)) === "ar",
    "Arabic was not chosen",
  );
  await settle(browser);
  const corner = await mainMatrixCorner(browser);
  assert(corner !== null, "the main panel shows no hand matrix");
  const name = await browser.execute((cell) => cell.textContent, corner);
  assert(name.startsWith("AA"), `the main matrix starts with ${name}, not AA`);
  assert(await visibleAtCentre(browser, corner), "the main panel's hand matrix is out of view");

  // Back to the root, then a call on the last node without scrolling to it: the strip itself
  // must bring the new node into view.
  await selectPlayerCard(browser, 1);
  await settle(browser);
  await browser.execute(() => {
    const cards = [...document.querySelectorAll('[data-testid="node-strip"] > *')];
    const rows = cards.at(-1).querySelectorAll('[role="button"]');
    rows[1].click();
  });
  await until(
    browser,
    () => newestNodeInView(browser),
    "the strip did not scroll to its newest node",
  );
  await app.screenshot("arabic-solved");

  // The later scenarios read English texts.
  await chooseLanguage(browser, LANGUAGES.english.name);
  await expectLanguage(browser, LANGUAGES.english);
}
