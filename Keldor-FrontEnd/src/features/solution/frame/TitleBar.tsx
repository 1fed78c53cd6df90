import { useEffect, useState, type MouseEvent } from "react";
import { useTranslation } from "react-i18next";
import { DOCUMENTATION_URL } from "../../../app/contacts";
import { useController } from "../../../app/ControllerContext";
import { useAppSelector } from "../../../app/hooks";
import { selectExitFlag } from "../../../app/solverSlice";
import { breakpoints } from "../../../theme/colors";
import { cx } from "../ui/cx";
import { LanguageSelector } from "./LanguageSelector";
import styles from "./TitleBar.module.css";

const GLYPHS = {
  Minimize: "M2 6h8",
  Maximize: "M2.5 2.5h7v7h-7z",
  Close: "M2 2l8 8M10 2l-8 8",
} as const;

function WindowButtons({ round }: { round: boolean }) {
  const controller = useController();
  const actions = {
    Minimize: () => controller.minimizeWindow(),
    Maximize: () => controller.maximizeWindow(),
    Close: () => controller.closeWindow(),
  };
  return (
    <div className={cx(styles.windowButtons, round && styles.round)}>
      {(Object.keys(GLYPHS) as (keyof typeof GLYPHS)[]).map((name) => (
        <button
          key={name}
          type="button"
          title={name}
          aria-label={name}
          className={cx(styles.windowButton, name === "Close" && styles.close)}
          onClick={() => {
            void actions[name]();
          }}
        >
          <svg width="12" height="12" viewBox="0 0 12 12" aria-hidden="true">
            <path d={GLYPHS[name]} stroke="currentColor" strokeWidth="1.2" fill="none" />
          </svg>
        </button>
      ))}
    </div>
  );
}

/** The window's title bar and drag region; it turns primary while the solver runs. */
export function TitleBar({ width }: { width: number }) {
  const { t } = useTranslation();
  const controller = useController();
  const solving = !useAppSelector(selectExitFlag);
  const [mac, setMac] = useState(false);
  useEffect(() => {
    void controller.os().then((os) => {
      setMac(os === "macos");
    });
  }, [controller]);

  // Presses on the bar itself (not on its controls) move the window; a double press maximizes.
  const onMouseDown = (e: MouseEvent) => {
    if (e.button !== 0 || (e.target as HTMLElement).closest("button, a, ul")) return;
    if (e.detail >= 2) void controller.maximizeWindow();
    else void controller.startDragging();
  };

  return (
    <header className={cx(styles.bar, solving && styles.solving)} onMouseDown={onMouseDown}>
      {mac && <WindowButtons round />}
      {width > breakpoints.logoMaxHiddenWidth && (
        <div className={styles.brand}>
          <img src={`${import.meta.env.BASE_URL}icon.svg`} alt="" />
          Keldor
        </div>
      )}
      {solving && <div className={styles.spinner} role="progressbar" />}
      <div className={styles.spacer} />
      <LanguageSelector solving={solving} />
      {width > breakpoints.helpMaxHiddenWidth && (
        <button
          type="button"
          className={styles.help}
          onClick={() => void controller.openBrowser(DOCUMENTATION_URL)}
        >
          {t("menuBar.help")}
        </button>
      )}
      {!mac && <WindowButtons round={false} />}
    </header>
  );
}
