import { memo } from "react";
import { useTranslation } from "react-i18next";
import type { PlayerActionsNode } from "../../../app/hostTypes";
import { actionLabel } from "../../../theme/actions";
import { compact2f, fixed } from "../../../theme/format";
import { nodeActionColors } from "../nodes";
import { Bar } from "../ui/Bar";
import styles from "./ActionCards.module.css";

/** One card per action of a node: its share of the node's strategy and the combos taking it. */
export const ActionCards = memo(function ActionCards({ node }: { node: PlayerActionsNode }) {
  const { t } = useTranslation();
  const colors = nodeActionColors(node);
  return (
    <div className={styles.cards}>
      {node.actions.map((action, k) => {
        const weight = node.strategies[k]?.weight ?? 0;
        return (
          <div key={k} className={styles.card} style={{ background: colors[k] }}>
            <span className={styles.label}>{actionLabel(action, t, compact2f)}</span>
            <Bar
              fill={weight}
              color={colors[k] ?? ""}
              width={45}
              height={15}
              text={`${fixed(weight * 100, 1)}%`}
            />
            <span className={styles.combos}>
              {fixed(action.combos ?? 0, 2)} {t("common.combos")}
            </span>
          </div>
        );
      })}
    </div>
  );
});
