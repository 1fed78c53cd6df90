import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { chooseLanguage } from "../../../i18n";
import { isLanguageCode, LANGUAGES, type LanguageCode } from "../../../i18n/languages";
import { cx } from "../ui/cx";
import { useEscape } from "../ui/useEscape";
import styles from "./LanguageSelector.module.css";

function Globe() {
  return (
    <svg width="14" height="14" viewBox="0 0 16 16" aria-hidden="true">
      <g fill="none" stroke="currentColor" strokeWidth="1.4">
        <circle cx="8" cy="8" r="6.5" />
        <path d="M1.5 8h13M8 1.5c2 2 2.8 4.2 2.8 6.5S10 12.5 8 14.5M8 1.5C6 3.5 5.2 5.7 5.2 8S6 12.5 8 14.5" />
      </g>
    </svg>
  );
}

/** The globe and the current language's own name; opens the list of languages. */
export function LanguageSelector({ solving }: { solving: boolean }) {
  const { t, i18n } = useTranslation();
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const current: LanguageCode = isLanguageCode(i18n.language) ? i18n.language : "en";
  useEscape(open, () => {
    setOpen(false);
  });

  useEffect(() => {
    if (!open) return;
    const onPress = (e: PointerEvent) => {
      if (!box.current?.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", onPress);
    return () => {
      document.removeEventListener("pointerdown", onPress);
    };
  }, [open]);

  const choose = (choice: LanguageCode | "auto") => {
    setOpen(false);
    void chooseLanguage(i18n, choice);
  };

  return (
    <div ref={box} className={cx(styles.selector, open && styles.open, solving && styles.solving)}>
      <button
        type="button"
        className={styles.button}
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => {
          setOpen(!open);
        }}
      >
        <Globe />
        {t(`language.${current}.nativeLabel`)}
      </button>
      {open && (
        <ul className={styles.list} role="listbox">
          <li>
            <button
              type="button"
              className={styles.item}
              onClick={() => {
                choose("auto");
              }}
            >
              {t("language.auto")}
            </button>
          </li>
          {LANGUAGES.map((code) => (
            <li key={code}>
              <button
                type="button"
                lang={code}
                className={cx(styles.item, code === current && styles.current)}
                onClick={() => {
                  choose(code);
                }}
              >
                {t(`language.${code}.nativeLabel`)}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
