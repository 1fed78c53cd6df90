import { memo } from "react";
import { cardRank, cardSuit, isCardValue, rankChar } from "../../../app/cards";
import { suitFaces } from "../../../theme/colors";
import { cx } from "./cx";
import styles from "./CardFace.module.css";

interface CardFaceProps {
  /** A card value 1..52; anything else draws an empty slot. */
  card: number | undefined;
  width: number;
  height: number;
}

/**
 * A card on its suit's colour: rank over suit on faces taller than wide, side by side (with a
 * white symbol) on small flat ones. An empty slot shows a spade silhouette.
 */
export const CardFace = memo(function CardFace({ card, width, height }: CardFaceProps) {
  const large = height > width;
  const fontSize = large ? Math.round(width * 0.5) : Math.round(height * 0.62);
  if (!isCardValue(card)) {
    return (
      <span className={cx(styles.card, styles.empty)} style={{ width, height, fontSize }}>
        ♠
      </span>
    );
  }
  const suit = suitFaces[cardSuit(card) - 1] ?? suitFaces[0];
  return (
    <span
      className={cx(styles.card, large ? styles.large : styles.small)}
      style={{ width, height, fontSize, background: suit.face }}
    >
      <span className={styles.rank}>{rankChar(cardRank(card))}</span>
      <span className={styles.suit} style={{ color: large ? suit.symbol : undefined }}>
        {suit.glyph}
      </span>
    </span>
  );
});
