import { memo } from "react";
import { useTranslation } from "react-i18next";
import type { ChanceNode } from "../../../app/hostTypes";
import { CardFace } from "../ui/CardFace";
import { cx } from "../ui/cx";
import styles from "./NodeCards.module.css";

interface ChanceCardProps {
  index: number;
  node: ChanceNode;
  card: number | undefined;
  onPick: (index: number) => void;
}

export function roundKey(node: ChanceNode) {
  return node.round === "Turn" ? "rounds.turn" : "rounds.river";
}

/** A chance node of the strip: the pot when the card comes, the card dealt and a way to change it. */
export const ChanceCard = memo(function ChanceCard({ index, node, card, onPick }: ChanceCardProps) {
  const { t } = useTranslation();
  const street = t(roundKey(node));
  return (
    <div className={cx(styles.card, styles.chance)}>
      <div className={styles.head}>
        <span>{node.pot}</span>
        <span>{street}</span>
      </div>
      <div className={styles.chanceBody}>
        <CardFace card={card} width={40} height={60} />
        <button
          type="button"
          className={styles.select}
          onClick={() => {
            onPick(index);
          }}
        >
          {t("chanceSelector.select", { street })}
        </button>
      </div>
    </div>
  );
});

export function TerminalCard() {
  return <div className={cx(styles.card, styles.terminal)}>GG</div>;
}
