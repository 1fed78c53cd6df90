import { useAppSelector } from "../../../app/hooks";
import { selectActiveGameNode } from "../../../app/solverSlice";
import { nodeActionColors } from "../nodes";
import { StrategyBar } from "../ui/StrategyBar";
import { ActionCards } from "./ActionCards";
import styles from "./ActionsPanel.module.css";

/** The active node's actions and, under them, its whole strategy as one bar. */
export function ActionsPanel() {
  const node = useAppSelector(selectActiveGameNode);
  if (!node) return null;
  return (
    <div className={styles.actions}>
      <ActionCards node={node} />
      <StrategyBar
        className={styles.strategy}
        strategies={node.strategies}
        colors={nodeActionColors(node)}
      />
    </div>
  );
}
