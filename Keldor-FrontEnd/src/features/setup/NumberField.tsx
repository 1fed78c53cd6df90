import { useState, type ChangeEvent, type FocusEvent } from "react";
import { asciiNumberText, numberOfText, textOfNumber, type FieldKind } from "./fieldText";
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
 * A number input. It keeps its text as typed, other scripts' digits written as 0-9, and stores
 * the number the text stands for, NaN when it is none, so what the field shows is what is sent
 * and a text that is no number is marked at once and refused by the menu's validation.
 */
export function NumberField({ kind, value, onChange, label, className }: NumberFieldProps) {
  const [text, setText] = useState(textOfNumber(value));
  const [shown, setShown] = useState(value);
  // NaN is never equal to itself: compared with ===, a field holding no number would reset its
  // text on every render.
  if (!Object.is(value, shown)) {
    setShown(value);
    setText(textOfNumber(value));
  }

  const edit = (e: ChangeEvent<HTMLInputElement>) => {
    const next = asciiNumberText(e.target.value);
    const stored = numberOfText(kind, next);
    setText(next);
    setShown(stored);
    if (!Object.is(stored, value)) onChange(stored);
  };

  return (
    <input
      className={className ?? styles.input}
      type="text"
      inputMode={kind === "integer" ? "numeric" : "decimal"}
      aria-label={label}
      aria-invalid={Number.isNaN(shown)}
      value={text}
      onChange={edit}
      onFocus={caretToEnd}
    />
  );
}
