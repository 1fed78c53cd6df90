import { chooseLanguage, startKeldor } from "../lib/keldor.js";
import { assert, screenText, shown } from "../lib/ui.js";

export const title =
  "Japanese and Arabic re-render the texts, Arabic right to left, and stay chosen";

const JAPANESE = /[\u3040-\u30ff\u4e00-\u9fff]/;
const ARABIC = /[\u0600-\u06ff]/;

async function writing(browser) {
  return browser.execute(() => ({
    lang: document.documentElement.lang,
    direction: getComputedStyle(document.body).direction,
  }));
}

async function expectLanguage(browser, { lang, direction, script }) {
  const shows = await writing(browser);
  assert(shows.lang === lang && shows.direction === direction, `shows ${JSON.stringify(shows)}`);
  assert(script.test(await screenText(browser)), `no ${lang} text on the screen`);
  assert(!(await shown(browser, "Game Set-Up")), "the menu title stayed English");
}

export async function run(app) {
  let browser = await startKeldor(app);
  await chooseLanguage(browser, "日本語");
  await expectLanguage(browser, { lang: "ja", direction: "ltr", script: JAPANESE });
  await app.screenshot("japanese");

  await chooseLanguage(browser, "العربية");
  await expectLanguage(browser, { lang: "ar", direction: "rtl", script: ARABIC });

  await app.quit();
  browser = await startKeldor(app);
  await expectLanguage(browser, { lang: "ar", direction: "rtl", script: ARABIC });
  await app.screenshot("arabic-after-restart");

  // Later scenarios read English texts.
  await chooseLanguage(browser, "English");
  assert(await shown(browser, "Game Set-Up"), "English did not come back");
}
