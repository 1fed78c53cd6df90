import { useTranslation } from "react-i18next";
import { useController } from "../../../app/ControllerContext";
import { useAppSelector } from "../../../app/hooks";
import { selectSolvingState } from "../../../app/solverSlice";
import { useOpenSetUp } from "../viewState";
import styles from "./GameInfo.module.css";

const LABELS = {
  solving: "common.stop",
  idle: "common.solve",
  stopping: "common.stopping",
} as const;

/** "New" and the Solve / Stop / Stopping button, side by side. */
export function SolveButtons({ newWidth }: { newWidth: number | string }) {
  const { t } = useTranslation();
  const controller = useController();
  const openSetUp = useOpenSetUp();
  const state = useAppSelector(selectSolvingState);
  return (
    <div className={styles.buttons}>
      <button type="button" className={styles.new} style={{ width: newWidth }} onClick={openSetUp}>
        {t("gameInfo.new")}
      </button>
      <button
        type="button"
        className={styles.solve}
        disabled={state === "stopping"}
        onClick={() => {
          void controller.solveOrStop();
        }}
      >
        {t(LABELS[state])}
      </button>
    </div>
  );
}
