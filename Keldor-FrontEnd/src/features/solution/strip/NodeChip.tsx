import { memo } from "react";
import { useTranslation } from "react-i18next";
import { isChanceNode, isPlayerNode, type GameNode } from "../../../app/hostTypes";
import { actionLabel } from "../../../theme/actions";
import { compact, fixed } from "../../../theme/format";
import { nodeActionColors } from "../nodes";
import { Bar } from "../ui/Bar";
import { CardFace } from "../ui/CardFace";
import { cx } from "../ui/cx";
import { roundKey } from "./ChanceCard";
import styles from "./NarrowStrip.module.css";

interface NodeChipProps {
  index: number;
  node: GameNode;
  active: boolean;
  chosen: number | undefined;
  onClick: (index: number) => void;
}

function PlayerChipBody({ node, chosen }: { node: GameNode; chosen: number | undefined }) {
  const { t } = useTranslation();
  if (!isPlayerNode(node)) return null;
  const action = chosen === undefined ? undefined : node.actions[chosen];
  const side = node.player === 0 ? t("common.oop") : t("common.ip");
  if (!action || chosen === undefined)
    return (
      <>
        <span>{side}</span>
        <span className={styles.chipLabel}>{t("playerActionsNode.toAct")}</span>
        <span>{compact(node.stack)}</span>
      </>
    );
  const weight = node.strategies[chosen]?.weight ?? 0;
  const color = nodeActionColors(node)[chosen] ?? "";
  return (
    <>
      <span>{side}</span>
      <span className={styles.chipLabel}>{actionLabel(action, t)}</span>
      <Bar fill={weight} color={color} width={52} height={14} text={`${fixed(weight * 100, 1)}%`} />
    </>
  );
}

/** A node of the narrow strip, one line high. */
export const NodeChip = memo(function NodeChip({
  index,
  node,
  active,
  chosen,
  onClick,
}: NodeChipProps) {
  const { t } = useTranslation();
  return (
    <button
      type="button"
      className={cx(styles.chip, active && styles.activeChip)}
      onClick={(e) => {
        e.stopPropagation();
        onClick(index);
      }}
    >
      {isChanceNode(node) ? (
        <>
          <span>{t(roundKey(node))}</span>
          <span className={styles.chipLabel}>{node.pot}</span>
          <CardFace card={chosen} width={25} height={17} />
        </>
      ) : isPlayerNode(node) ? (
        <PlayerChipBody node={node} chosen={chosen} />
      ) : (
        <span className={styles.chipLabel}>GG</span>
      )}
    </button>
  );
});
