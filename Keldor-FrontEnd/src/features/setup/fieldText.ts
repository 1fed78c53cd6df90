export type FieldKind = "integer" | "decimal";

const PATTERNS: Record<FieldKind, RegExp> = { integer: /^\d*$/, decimal: /^\d*\.?\d*$/ };

/**
 * The text a number field takes after an edit: "" when the text does not begin with a digit
 * (letters, a lone point), the text itself when it is a number of the field's kind, and null
 * when the edit is refused and the field keeps its text.
 */
export function nextFieldText(kind: FieldKind, text: string): string | null {
  if (text !== "" && !/^\d/.test(text)) return "";
  return PATTERNS[kind].test(text) ? text : null;
}

/** The stored integer of an integer field's text. */
export const integerOf = (text: string): number => (text === "" ? 0 : Number.parseInt(text, 10));
