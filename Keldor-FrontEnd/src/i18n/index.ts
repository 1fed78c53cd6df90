import { createInstance, type BackendModule, type i18n as I18n } from "i18next";
import LanguageDetector from "i18next-browser-languagedetector";
import { initReactI18next } from "react-i18next";
import { SUPPORT_EMAIL, WEBSITE_URL } from "../app/contacts";
import { en, type Resource } from "./en";
import { LANGUAGES, primaryLanguage, systemLanguage, type LanguageCode } from "./languages";
import type { Translation } from "./translation";

/** The web-storage key of the user's language choice; the page stores nothing else. */
export const LANGUAGE_STORAGE_KEY = "uiLanguage";

const locales = import.meta.glob<{ default: Translation }>("./locales/*.ts");

// Languages other than English load when first chosen, so the page starts with one text table.
const lazyLocales: BackendModule = {
  type: "backend",
  init() {},
  read(language, _namespace, callback) {
    const load = locales[`./locales/${language}.ts`];
    if (!load) {
      callback(null, {});
      return;
    }
    load().then(
      (module) => {
        callback(null, module.default);
      },
      (error: unknown) => {
        callback(error instanceof Error ? error : new Error(String(error)), false);
      },
    );
  },
};

/** Creates the page's text resource, with the language from the stored choice or the system. */
export async function createI18n(): Promise<I18n> {
  const i18n = createInstance();
  i18n.on("languageChanged", (language) => {
    // The page keeps one geometry in every language (grids from AA at the top left, strips
    // running left to right); only the text of a right-to-left language runs right to left.
    document.documentElement.lang = language;
    document.documentElement.dataset.textDirection = i18n.dir(language);
  });
  await i18n
    .use(LanguageDetector)
    .use(lazyLocales)
    .use(initReactI18next)
    .init({
      resources: { en: { translation: en satisfies Resource } },
      partialBundledLanguages: true,
      fallbackLng: "en",
      supportedLngs: LANGUAGES,
      load: "languageOnly",
      detection: {
        order: ["localStorage", "navigator"],
        lookupLocalStorage: LANGUAGE_STORAGE_KEY,
        caches: ["localStorage"],
        convertDetectedLanguage: primaryLanguage,
      },
      interpolation: {
        escapeValue: false,
        defaultVariables: { supportEmail: SUPPORT_EMAIL, website: WEBSITE_URL },
      },
      react: { useSuspense: false },
    });
  return i18n;
}

/** Switches to a language, or with "auto" forgets the choice and follows the system. */
export async function chooseLanguage(i18n: I18n, choice: LanguageCode | "auto"): Promise<void> {
  if (choice === "auto") localStorage.removeItem(LANGUAGE_STORAGE_KEY);
  await i18n.changeLanguage(choice === "auto" ? systemLanguage() : choice);
}
