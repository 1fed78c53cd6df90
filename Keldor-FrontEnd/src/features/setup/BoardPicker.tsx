import { useState } from "react";
import { useTranslation } from "react-i18next";
import { cardValue } from "../../app/cards";
import { CardFace } from "../solution/ui/CardFace";
import { cx } from "../solution/ui/cx";
import { Sheet } from "./Sheet";
import styles from "./BoardPicker.module.css";

interface BoardPickerProps {
  open: boolean;
  /** How many cards may be picked: 5 for a board, 1 for a dealt card. */
  capacity: number;
  startingCards: readonly number[];
  blockedCards: readonly number[];
  onContinue: (cards: number[]) => void;
  onClose: () => void;
  /** The narrow layout packs the deck tighter. */
  narrow?: boolean;
  /** What the sheet is called for assistive technology; "Select Board" unless given. */
  label?: string;
}

const SUITS = [1, 2, 3, 4];
const RANKS = [...Array(13).keys()].map((i) => i + 1);

/** Picks up to `capacity` cards from the deck, in the order clicked. */
export function BoardPicker(props: BoardPickerProps) {
  const { open, capacity, startingCards, blockedCards, onContinue, onClose, narrow, label } = props;
  const { t } = useTranslation();
  const [selection, setSelection] = useState<number[]>([...startingCards]);
  const [source, setSource] = useState({ open, startingCards });
  if (source.open !== open || source.startingCards !== startingCards) {
    setSource({ open, startingCards });
    if (open) setSelection([...startingCards]);
  }

  const full = selection.length >= capacity;
  const toggle = (card: number) => {
    if (blockedCards.includes(card)) return;
    if (selection.includes(card)) setSelection(selection.filter((c) => c !== card));
    else if (!full) setSelection([...selection, card]);
  };

  return (
    <Sheet open={open} onClose={onClose} label={label ?? t("setUpMenu.boardSettings.selectBoard")}>
      <div className={styles.head}>
        <div className={styles.slots}>
          {Array.from({ length: capacity }, (_, i) => (
            <button
              key={i}
              type="button"
              className={styles.slot}
              onClick={() => {
                setSelection(selection.filter((_, j) => j !== i));
              }}
            >
              <CardFace card={selection[i]} width={36} height={52} />
            </button>
          ))}
        </div>
        <button
          type="button"
          className={styles.link}
          onClick={() => {
            setSelection([]);
          }}
        >
          {t("buttons.clear")}
        </button>
      </div>
      <div className={cx(styles.deck, narrow && styles.narrow)}>
        {SUITS.flatMap((suit) =>
          RANKS.map((rank) => {
            const card = cardValue(rank, suit);
            const selected = selection.includes(card);
            const blocked = blockedCards.includes(card);
            return (
              <button
                key={card}
                type="button"
                data-card={card}
                aria-pressed={selected}
                disabled={blocked}
                className={cx(
                  styles.card,
                  selected && styles.selected,
                  blocked && styles.blocked,
                  !blocked && (selected || !full) && styles.live,
                )}
                onClick={() => {
                  toggle(card);
                }}
              >
                <CardFace card={card} width={44} height={60} />
              </button>
            );
          }),
        )}
      </div>
      <button
        type="button"
        className={styles.continue}
        onClick={() => {
          onContinue(selection);
        }}
      >
        {t("buttons.continue")}
      </button>
    </Sheet>
  );
}
