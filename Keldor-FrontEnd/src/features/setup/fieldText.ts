export type FieldKind = "integer" | "decimal";

// A decimal takes a point or a comma, since half the languages write a comma, with a digit on at
// least one side of it. A leading minus is read, so that a negative number is refused for being
// below the field's bounds rather than for being no number.
const PATTERNS: Record<FieldKind, RegExp> = {
  integer: /^-?\d+$/,
  decimal: /^-?(\d+[.,]?\d*|[.,]\d+)$/,
};

/**
 * The number a field's text stands for, or NaN when the text is no number of the field's kind
 * (empty, a plus sign, an exponent, a second separator, a separator in a whole number). Such a
 * text stays in the field for the menu's validation to refuse: dropping the key instead would
 * join the digits around it, so that "2.5" became 25. Digits too many for a double give infinity,
 * which validation refuses as no number too.
 */
export function numberOfText(kind: FieldKind, text: string): number {
  const trimmed = text.trim();
  return PATTERNS[kind].test(trimmed) ? Number(trimmed.replace(",", ".")) : NaN;
}

/** The text a field shows for a value set from elsewhere (a Clear, the host's spot). */
export const textOfNumber = (value: number): string => (Number.isNaN(value) ? "" : String(value));
