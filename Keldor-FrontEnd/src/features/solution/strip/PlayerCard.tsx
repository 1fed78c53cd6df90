import { memo } from "react";
import { useTranslation } from "react-i18next";
import type { PlayerActionsNode } from "../../../app/hostTypes";
import { actionLabel } from "../../../theme/actions";
import { compact, fixed } from "../../../theme/format";
import { nodeActionColors } from "../nodes";
import { Bar } from "../ui/Bar";
import { cx } from "../ui/cx";
import styles from "./NodeCards.module.css";

interface PlayerCardProps {
  index: number;
  node: PlayerActionsNode;
  active: boolean;
  /** The action chosen here on the current path, if any. */
  chosen: number | undefined;
  onSelect: (index: number) => void;
  onAction: (index: number, action: number) => void;
}

/** A player node of the strip: who acts with what stack, and each action's share. */
export const PlayerCard = memo(function PlayerCard(props: PlayerCardProps) {
  const { index, node, active, chosen, onSelect, onAction } = props;
  const { t } = useTranslation();
  const colors = nodeActionColors(node);
  return (
    <div
      className={cx(styles.card, styles.player, active && styles.activeCard)}
      onClick={() => {
        onSelect(index);
      }}
    >
      <div className={styles.head}>
        <span>{compact(node.stack)}</span>
        <span>{node.player === 0 ? t("common.oop") : t("common.ip")}</span>
      </div>
      <div className={styles.rows}>
        {node.actions.map((action, k) => {
          const weight = node.strategies[k]?.weight ?? 0;
          const isChosen = k === chosen;
          return (
            <div
              key={k}
              role="button"
              className={cx(styles.row, isChosen && styles.chosen)}
              style={isChosen ? { background: colors[k] } : undefined}
              onClick={(e) => {
                e.stopPropagation();
                onAction(index, k);
              }}
            >
              <span className={styles.swatch} style={{ background: colors[k] }} />
              <span className={styles.label}>{actionLabel(action, t)}</span>
              <Bar
                fill={weight}
                color={colors[k] ?? ""}
                height={16}
                text={`${fixed(weight * 100, 1)}%`}
              />
            </div>
          );
        })}
      </div>
    </div>
  );
});
