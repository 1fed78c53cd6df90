import { chooseLanguage, startKeldor } from "../lib/keldor.js";
import { until } from "../lib/ui.js";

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

// A language's texts load when it is first chosen, so the switch takes a moment.
async function expectLanguage(browser, { lang, direction, script }) {
  const side = direction === "rtl" ? "right" : "left";
  let shown;
  await until(
    browser,
    async () => {
      shown = await menuTitle(browser);
      return (
        shown.lang === lang &&
        shown.direction === direction &&
        shown.side === side &&
        script.test(shown.text)
      );
    },
    () => `expected ${lang} ${direction} on the ${side}, the menu shows ${JSON.stringify(shown)}`,
  );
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
