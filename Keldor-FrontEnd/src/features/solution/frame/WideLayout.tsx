import { breakpoints } from "../../../theme/colors";
import { ActionsPanel } from "../panels/ActionsPanel";
import { MadeHands } from "../panels/MadeHands";
import { MainPanel } from "../panels/MainPanel";
import { PocketHands } from "../panels/PocketHands";
import { NodeStrip } from "../strip/NodeStrip";
import styles from "./WideLayout.module.css";

/** Strip and main panel on the left 60 %, actions, pocket hands and made hands on the right. */
export function WideLayout({ height }: { height: number }) {
  const tall = height > breakpoints.tallMinHeight;
  return (
    <div className={styles.content}>
      <div className={styles.left}>
        <NodeStrip height={tall ? 200 : 150} windowHeight={height} />
        <div className={styles.main} data-testid="main-panel">
          <MainPanel />
        </div>
      </div>
      <div className={styles.right}>
        <div className={styles.actions} data-testid="actions-panel">
          <ActionsPanel />
        </div>
        <div className={styles.pocket} data-testid="pocket-panel">
          <PocketHands />
        </div>
        <div className={styles.made} data-testid="made-panel">
          <MadeHands evFloor />
        </div>
      </div>
    </div>
  );
}
