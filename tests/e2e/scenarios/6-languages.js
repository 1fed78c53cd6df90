import { chooseLanguage, startKeldor } from "../lib/keldor.js";
import { assert } from "../lib/ui.js";

export const title =
  "Japanese and Arabic re-render the texts, Arabic right to left, and stay chosen";

const LANGUAGES = {
  english: { name: "English", lang: "en", direction: "ltr", script: /^Game Set-Up$/ },
  japanese: {
    name: "日本語",
    lang: "ja",
    direction: "ltr",
    script: /[\u3040-\u30ff\u4e00-\u9fff]/,
  },
  arabic: { name: "العربية", lang: "ar", direction: "rtl", script: /[\u0600-\u06ff]/ },
};

// The set-up menu's title as drawn: its words, its writing direction and the side it sits on.
function menuTitle(browser) {
  return browser.execute(() => {
    const menu = document.querySelector("aside");
    const heading = menu.querySelector("header h2");
    const box = menu.getBoundingClientRect();
    const words = heading.getBoundingClientRect();
    return {
      lang: document.documentElement.lang,
      direction: getComputedStyle(menu).direction,
      text: heading.textContent,
      side: words.left + words.width / 2 < box.left + box.width / 2 ? "left" : "right",
    };
  });
}

async function expectLanguage(browser, { lang, direction, script }) {
  const shown = await menuTitle(browser);
  const side = direction === "rtl" ? "right" : "left";
  assert(
    shown.lang === lang && shown.direction === direction && shown.side === side,
    `expected ${lang} ${direction} on the ${side}, the menu shows ${JSON.stringify(shown)}`,
  );
  assert(script.test(shown.text), `the menu title reads "${shown.text}" in ${lang}`);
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

  // The later scenarios read English texts.
  await chooseLanguage(browser, LANGUAGES.english.name);
  await expectLanguage(browser, LANGUAGES.english);
}
