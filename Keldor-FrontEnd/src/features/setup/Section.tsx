import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import styles from "./SetUpMenu.module.css";

interface SectionProps {
  title: string;
  onClear: () => void;
  actions?: ReactNode;
  className?: string;
  children: ReactNode;
}

/** A titled group of the set-up menu with its "Clear" link. */
export function Section({ title, onClear, actions, className, children }: SectionProps) {
  const { t } = useTranslation();
  return (
    <section className={className ?? styles.section}>
      <header className={styles.sectionHead}>
        <h3>{title}</h3>
        <button type="button" className={styles.link} onClick={onClear}>
          {t("buttons.clear")}
        </button>
        {actions}
      </header>
      {children}
    </section>
  );
}
