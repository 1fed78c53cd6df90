import type { ReactNode } from "react";
import { cx } from "../solution/ui/cx";
import { useEscape } from "../solution/ui/useEscape";
import styles from "./Sheet.module.css";

interface SheetProps {
  open: boolean;
  onClose: () => void;
  label: string;
  children: ReactNode;
}

/** A panel sliding up from the bottom over the set-up menu, with its own close control. */
export function Sheet({ open, onClose, label, children }: SheetProps) {
  useEscape(open, onClose);
  return (
    <div className={cx(styles.backdrop, open && styles.open)} aria-hidden={!open}>
      <section className={styles.sheet} role="dialog" aria-label={label}>
        <button type="button" className={styles.close} aria-label="Close" onClick={onClose}>
          ×
        </button>
        {open && children}
      </section>
    </div>
  );
}
