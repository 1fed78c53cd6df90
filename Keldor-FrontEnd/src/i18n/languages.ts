/** The languages of the text resource, in the selector's order. */
export const LANGUAGES = [
  "en",
  "ar",
  "zh",
  "nl",
  "fr",
  "de",
  "hi",
  "it",
  "ja",
  "ko",
  "pl",
  "pt",
  "ru",
  "es",
  "sv",
  "tr",
] as const;
export type LanguageCode = (typeof LANGUAGES)[number];

export const isLanguageCode = (code: string): code is LanguageCode =>
  (LANGUAGES as readonly string[]).includes(code);

/**
 * A language tag reduced to its primary subtag in lower case ("en-GB" gives "en"). A system
 * language that is no tag at all (WebKit reports "C" under LANG=C) gives English, since
 * libraries that hand it to Intl throw.
 */
export function primaryLanguage(tag: string | undefined): string {
  if (!tag) return "en";
  try {
    const [canonical] = Intl.getCanonicalLocales(tag);
    return canonical?.split("-")[0]?.toLowerCase() ?? "en";
  } catch {
    return "en";
  }
}

/** The system (browser engine) language, reduced to its primary subtag. */
export const systemLanguage = (): string =>
  primaryLanguage(navigator.languages[0] ?? navigator.language);
