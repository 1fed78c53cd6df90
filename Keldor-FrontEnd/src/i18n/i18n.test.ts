import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { en } from "./en";
import { chooseLanguage, createI18n, LANGUAGE_STORAGE_KEY } from "./index";
import { LANGUAGES } from "./languages";

type Tree = { [key: string]: string | Tree };

function leaves(tree: Tree, prefix = ""): Map<string, string> {
  const out = new Map<string, string>();
  for (const [key, value] of Object.entries(tree)) {
    if (typeof value === "string") out.set(prefix + key, value);
    else for (const [k, v] of leaves(value, `${prefix}${key}.`)) out.set(k, v);
  }
  return out;
}

const placeholders = (text: string) => [...text.matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort();
const PLURAL = /_(zero|one|two|few|many|other)$/;

describe.each(LANGUAGES.filter((code) => code !== "en"))("language %s", (code) => {
  test("carries every English key with the same placeholders and the product name", async () => {
    const texts = leaves(((await import(`./locales/${code}.ts`)) as { default: Tree }).default);
    const english = leaves(en);
    const categories = new Intl.PluralRules(code).resolvedOptions().pluralCategories;
    const expected = new Set<string>();
    for (const key of english.keys()) {
      if (!PLURAL.test(key)) expected.add(key);
      else for (const c of categories) expected.add(key.replace(PLURAL, `_${c}`));
    }
    expect([...texts.keys()].sort()).toEqual([...expected].sort());
    for (const [key, text] of texts) {
      const source = english.get(key) ?? english.get(key.replace(PLURAL, "_other")) ?? "";
      expect(placeholders(text), key).toEqual(placeholders(source));
      if (source.includes("Keldor")) expect(text, key).toContain("Keldor");
      expect(text.trim(), key).not.toBe("");
    }
  });
});

describe("language selection", () => {
  let system: string[];
  beforeEach(() => {
    localStorage.clear();
    system = ["en-US"];
    vi.spyOn(navigator, "languages", "get").mockImplementation(() => system);
    vi.spyOn(navigator, "language", "get").mockImplementation(() => system[0] ?? "");
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  test.each([
    ["de-AT", null, "de", "Spiel-Setup"],
    ["es-ES", "fr", "fr", "Configuration de la partie"],
    ["C", null, "en", "Game Set-Up"],
    ["fi-FI", null, "en", "Game Set-Up"],
  ])("system %s with %s stored: %s", async (systemLanguage, stored, language, title) => {
    system = [systemLanguage];
    if (stored) localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
    const i18n = await createI18n();
    expect(i18n.language).toBe(language);
    expect(i18n.t("setUpMenu.title")).toBe(title);
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe(language);
  });

  test("a choice is stored; Auto forgets it and follows the system", async () => {
    system = ["sv-SE"];
    localStorage.setItem(LANGUAGE_STORAGE_KEY, "ar");
    const i18n = await createI18n();
    expect(document.documentElement.dataset.textDirection).toBe("rtl");
    await chooseLanguage(i18n, "ja");
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe("ja");
    await chooseLanguage(i18n, "auto");
    expect([i18n.language, localStorage.getItem(LANGUAGE_STORAGE_KEY)]).toEqual(["sv", "sv"]);
    expect(document.documentElement.dataset.textDirection).toBe("ltr");
    expect(document.documentElement.dir).toBe("");
  });

  // Each drawn text takes its direction from its first strong letter (a mark counts as one): an
  // Arabic text that starts with a Latin word would read left to right among right-to-left ones.
  test("every Arabic text with Arabic words starts reading right to left", async () => {
    const i18n = await createI18n();
    await i18n.changeLanguage("ar");
    const firstStrong = (text: string) => /[\p{L}\u200E\u200F]/u.exec(text)?.[0] ?? "";
    const wrong = [...leaves(en).keys()]
      .filter((key) => !PLURAL.test(key) || key.endsWith("_other"))
      .map(
        (key) =>
          i18n.t(key.replace(PLURAL, "") as never, {
            count: 5,
            hours: 1,
            minutes: 2,
            seconds: 3,
          }) as string,
      )
      .filter((text) => /[\u0600-\u06FF]/.test(text))
      .filter((text) => !/[\u0590-\u08FF\u200F]/.test(firstStrong(text)));
    expect(wrong).toEqual([]);
  });

  test("durations follow each language's plural rule", async () => {
    const i18n = await createI18n();
    const secs = (count: number) => i18n.t("formatDuration.seconds", { count });
    expect([secs(1), secs(2)]).toEqual(["1 Secs", "2 Secs"]);
    await i18n.changeLanguage("ru");
    expect([secs(1), secs(2), secs(5)]).toEqual(["1 секунда", "2 секунды", "5 секунд"]);
  });
});
