import { cx } from "./cx";
import styles from "./TabStrip.module.css";

interface TabStripProps<T extends string> {
  options: readonly { value: T; label: string }[];
  value: T;
  onChange: (value: T) => void;
  width?: number | string;
  className?: string;
  /** Lets the page's layout check find this row. */
  testId?: string;
}

/** A 25 px row of mutually exclusive option buttons. */
export function TabStrip<T extends string>({
  options,
  value,
  onChange,
  width,
  className,
  testId,
}: TabStripProps<T>) {
  return (
    <div
      className={cx(styles.strip, className)}
      style={{ width }}
      role="tablist"
      data-testid={testId}
    >
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          role="tab"
          aria-selected={option.value === value}
          className={cx(styles.tab, option.value === value && styles.selected)}
          onClick={() => {
            onChange(option.value);
          }}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
