export type FieldKind = "integer" | "decimal";

// A decimal takes a point or a comma, since half the languages write a comma, with a digit on at
// least one side of it. A leading minus is read, so that a negative number is refused for being
// below the field's bounds rather than for being no number.
const PATTERNS: Record<FieldKind, RegExp> = {
  integer: /^-?\d+$/,
  decimal: /^-?(\d+[.,]?\d*|[.,]\d+)$/,
};

/** The code of the zero of each run of ten digits a keyboard may type for 0-9. */
const DIGIT_ZEROS = [
  0xff10, // full-width, as a Japanese or Chinese input method types them
  0x0660, // Arabic-Indic
  0x06f0, // Eastern Arabic-Indic (Persian, Urdu)
];
const SIGNS: Readonly<Record<string, string>> = {
  "\uff0e": ".", // full-width full stop
  "\uff0c": ",", // full-width comma
  "\u066b": ".", // Arabic decimal separator
  "\uff0d": "-", // full-width hyphen-minus
};
const OTHER_FORMS = /[\uff10-\uff19\u0660-\u0669\u06f0-\u06f9\uff0e\uff0c\u066b\uff0d]/g;

function asciiForm(char: string): string {
  const code = char.charCodeAt(0);
  const zero = DIGIT_ZEROS.find((z) => code >= z && code <= z + 9);
  return zero === undefined ? (SIGNS[char] ?? char) : String(code - zero);
}

/**
 * The text with the digits and signs of other scripts written as 0-9, "." , "," and "-": they
 * stand for the same number, and the field shows the form it reads.
 */
export const asciiNumberText = (text: string): string => text.replace(OTHER_FORMS, asciiForm);

/**
 * The number a field's text stands for, or NaN when the text is no number of the field's kind
 * (empty, a plus sign, an exponent, a second separator, a separator in a whole number). Such a
 * text stays in the field for the menu's validation to refuse: dropping the key instead would
 * join the digits around it, so that "2.5" became 25. Digits too many for a double give infinity:
 * a number past every limit, which validation refuses for the field's limit.
 */
export function numberOfText(kind: FieldKind, text: string): number {
  const trimmed = asciiNumberText(text).trim();
  return PATTERNS[kind].test(trimmed) ? Number(trimmed.replace(",", ".")) : NaN;
}

/** The text a field shows for a value set from elsewhere (a Clear, the host's spot). */
export const textOfNumber = (value: number): string => (Number.isNaN(value) ? "" : String(value));
