import { useTranslation } from "react-i18next";
import { useSolutionView } from "../viewState";
import { Select } from "../ui/Select";
import { cx } from "../ui/cx";
import { MATRIX_MODES, MatrixView, MODE_LABEL_KEYS } from "./modes";
import styles from "./MatrixControls.module.css";

// Image buttons for the three ways a cell draws its strategy.
const VIEWS = [
  {
    view: MatrixView.FULL,
    label: "Non-weighted hand matrix",
    rects: [
      [1, 1, 4, 12],
      [5, 1, 4, 12],
      [9, 1, 4, 12],
    ],
  },
  {
    view: MatrixView.WEIGHTED,
    label: "Weighted hand matrix",
    rects: [
      [1, 5, 4, 8],
      [5, 5, 4, 8],
      [9, 5, 4, 8],
    ],
  },
  {
    view: MatrixView.CANONICAL,
    label: "Hand matrix shows individual hands",
    rects: [
      [1, 1, 2, 12],
      [4, 4, 2, 9],
      [7, 2, 2, 11],
      [10, 6, 2, 7],
    ],
  },
] as const;

/** The matrix mode dropdown and the three view buttons. */
export function MatrixControls() {
  const { t } = useTranslation();
  const [{ matrixMode, matrixView }, update] = useSolutionView();
  return (
    <div className={styles.controls}>
      <Select
        className={styles.mode}
        label={t("common.strategy")}
        options={MATRIX_MODES.map((mode) => ({ value: mode, label: t(MODE_LABEL_KEYS[mode]) }))}
        value={matrixMode}
        onChange={(mode) => {
          update({ matrixMode: mode });
        }}
      />
      {VIEWS.map(({ view, label, rects }) => (
        <button
          key={view}
          type="button"
          title={label}
          className={cx(styles.view, view === matrixView && styles.current)}
          onClick={() => {
            update({ matrixView: view });
          }}
        >
          <svg role="img" aria-label={label} width="14" height="14" viewBox="0 0 14 14">
            {rects.map(([x, y, w, h], i) => (
              <rect key={i} x={x} y={y} width={w} height={h} rx="0.5" fill="white" />
            ))}
          </svg>
        </button>
      ))}
    </div>
  );
}
