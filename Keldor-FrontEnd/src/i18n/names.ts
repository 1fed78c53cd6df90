import { en } from "./en";
import { LANGUAGES } from "./languages";

/** Every language carries the same language names: the English one and the native one. */
export const languageNames = Object.fromEntries(
  LANGUAGES.map((code) => [code, en.language[code]]),
) as Omit<typeof en.language, "auto">;
