import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useController } from "../../app/ControllerContext";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import styles from "./SetUpMenu.module.css";

const GIB = 1024 ** 3;

/** Bytes in GB to two decimals, without trailing zeros (1.5, 16). */
export const gigabytes = (bytes: number) => String(Number((bytes / GIB).toFixed(2)));

interface MemoryIndicatorProps {
  params: IPostFlopStartingParameters;
  /** Validates the spot, showing what is wrong; false stops the estimate. */
  validate: () => boolean;
}

/** The estimate of the tree's memory beside the machine's total; a click estimates again. */
export function MemoryIndicator({ params, validate }: MemoryIndicatorProps) {
  const { t } = useTranslation();
  const controller = useController();
  const [estimated, setEstimated] = useState(0);
  const [total, setTotal] = useState(0);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    void controller.getSystemMemory().then(setTotal);
  }, [controller]);

  const run = async () => {
    if (!validate()) return;
    setBusy(true);
    setEstimated(await controller.estimatePostFlopMemoryUsage(params));
    setTimeout(() => {
      setBusy(false);
    }, 250);
  };

  return (
    <div className={styles.memory}>
      <span className={styles.callToAction}>{t("setUpMenu.memoryUsage.callToAction")}</span>
      <button type="button" className={styles.memoryButton} onClick={() => void run()}>
        <span className={styles.memoryTitle}>{t("setUpMenu.memoryUsage.title")}</span>
        <span className={styles.memoryValue}>
          {busy ? (
            <span className={styles.spinner} role="progressbar" />
          ) : (
            `${gigabytes(estimated)}GB / ${gigabytes(total)}GB`
          )}
        </span>
      </button>
    </div>
  );
}
