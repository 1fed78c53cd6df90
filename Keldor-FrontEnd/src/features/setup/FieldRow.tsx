import { cx } from "../solution/ui/cx";
import type { FieldKind } from "./fieldText";
import { NumberField } from "./NumberField";
import styles from "./SetUpMenu.module.css";

interface FieldRowProps {
  label: string;
  suffix: string;
  valid: boolean;
  kind: FieldKind;
  value: number;
  onChange: (value: number) => void;
}

/** One labelled number input; the label turns red while its value is invalid. */
export function FieldRow({ label, suffix, valid, kind, value, onChange }: FieldRowProps) {
  return (
    <label className={styles.field}>
      <span className={cx(styles.fieldLabel, !valid && styles.invalid)}>
        {label}
        {suffix}
      </span>
      <NumberField kind={kind} value={value} onChange={onChange} label={label} />
    </label>
  );
}
