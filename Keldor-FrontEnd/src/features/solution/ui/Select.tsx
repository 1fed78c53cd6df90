import { cx } from "./cx";
import styles from "./Select.module.css";

interface SelectProps<T extends string | number> {
  options: readonly { value: T; label: string }[];
  value: T;
  onChange: (value: T) => void;
  label: string;
  className?: string;
}

export function Select<T extends string | number>({
  options,
  value,
  onChange,
  label,
  className,
}: SelectProps<T>) {
  return (
    <select
      className={cx(styles.select, className)}
      aria-label={label}
      value={String(value)}
      onChange={(e) => {
        const chosen = options.find((o) => String(o.value) === e.target.value);
        if (chosen) onChange(chosen.value);
      }}
    >
      {options.map((o) => (
        <option key={o.value} value={String(o.value)}>
          {o.label}
        </option>
      ))}
    </select>
  );
}
