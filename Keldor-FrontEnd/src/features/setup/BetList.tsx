import { useRef } from "react";
import { BetType, type Bet } from "../../app/hostTypes";
import { cx } from "../solution/ui/cx";
import { NumberField } from "./NumberField";
import { useWheelSideways } from "./useWheelSideways";
import styles from "./SetUpMenu.module.css";

interface BetListProps {
  title: string;
  valid: boolean;
  /** The working spot's reload count: a reload shows each size as the spot holds it. */
  revision: number;
  bets: Bet[];
  onChange: (bets: Bet[]) => void;
}

/** A sideways-scrolling row of sizes in percent of the pot, each removable, with an add control. */
export function BetList({ title, valid, revision, bets, onChange }: BetListProps) {
  const row = useRef<HTMLDivElement>(null);
  useWheelSideways(row);
  const add = () => {
    onChange([...bets, { value: 0, betType: BetType.PERCENT }]);
    requestAnimationFrame(() => {
      if (row.current) row.current.scrollLeft = row.current.scrollWidth;
    });
  };
  return (
    <div className={styles.betList}>
      <span className={cx(styles.listTitle, !valid && styles.invalid)}>{title} %</span>
      <div className={styles.betRow} ref={row}>
        {bets.map((bet, i) => (
          <span key={`${revision.toString()}:${i.toString()}`} className={styles.bet}>
            <NumberField
              kind="integer"
              className={styles.betInput}
              label={`${title} ${i + 1}`}
              value={bet.value}
              onChange={(value) => {
                onChange(bets.map((b, j) => (j === i ? { ...b, value } : b)));
              }}
            />
            <button
              type="button"
              className={styles.remove}
              aria-label="Remove"
              onClick={() => {
                onChange(bets.filter((_, j) => j !== i));
              }}
            >
              ×
            </button>
          </span>
        ))}
        <button type="button" className={styles.add} aria-label="Add" onClick={add}>
          +
        </button>
      </div>
    </div>
  );
}
