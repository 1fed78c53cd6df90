import { useState, type ChangeEvent, type FocusEvent } from "react";
import { integerOf, nextFieldText, type FieldKind } from "./fieldText";
import styles from "./SetUpMenu.module.css";

interface NumberFieldProps {
  kind: FieldKind;
  value: number;
  onChange: (value: number) => void;
  label?: string;
  className?: string;
}

/** Puts the caret at the end once the browser has placed it where the user clicked. */
function caretToEnd(e: FocusEvent<HTMLInputElement>) {
  const input = e.currentTarget;
  setTimeout(() => {
    input.setSelectionRange(input.value.length, input.value.length);
  }, 50);
}

/**
 * A number input. An integer field always shows its stored integer; the decimal field keeps the
 * text as typed (so "0." can become "0.5") and stores it whenever it reads as a number.
 */
export function NumberField({ kind, value, onChange, label, className }: NumberFieldProps) {
  const [text, setText] = useState(String(value));
  const [shown, setShown] = useState(value);
  if (value !== shown) {
    setShown(value);
    setText(String(value));
  }

  const edit = (e: ChangeEvent<HTMLInputElement>) => {
    const next = nextFieldText(kind, e.target.value);
    if (next === null) return;
    const stored = kind === "integer" ? integerOf(next) : next === "" ? value : Number(next);
    setText(kind === "integer" ? String(stored) : next);
    setShown(stored);
    if (stored !== value) onChange(stored);
  };

  return (
    <input
      className={className ?? styles.input}
      type="text"
      inputMode={kind === "integer" ? "numeric" : "decimal"}
      aria-label={label}
      value={text}
      onChange={edit}
      onFocus={caretToEnd}
    />
  );
}
