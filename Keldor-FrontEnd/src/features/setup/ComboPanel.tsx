import { classCombos, HOLE_CARD_COMBINATIONS } from "../../app/cards";
import { CardFace } from "../solution/ui/CardFace";
import styles from "./RangeSelector.module.css";

interface ComboPanelProps {
  handClass: number;
  weights: number[];
  weight: number;
  columns: number;
  onChange: (weights: number[]) => void;
}

/** The focused class's combinations, each toggled between 0 and the current weight. */
export function ComboPanel({ handClass, weights, weight, columns, onChange }: ComboPanelProps) {
  const combos = classCombos(handClass);
  const toggle = (i: number) => {
    const next = [...weights];
    next[i] = next[i] === weight ? 0 : weight;
    onChange(next);
  };
  return (
    <div className={styles.combos} style={{ gridTemplateColumns: `repeat(${columns}, 1fr)` }}>
      {Array.from({ length: 12 }, (_, k) => {
        const i = combos[k];
        if (i === undefined) return <div key={k} className={styles.combo} />;
        const [a, b] = HOLE_CARD_COMBINATIONS[i] ?? [0, 0];
        const w = weights[i] ?? 0;
        return (
          <button
            key={k}
            type="button"
            className={styles.combo}
            data-combo={i}
            onClick={() => {
              toggle(i);
            }}
          >
            <div className={styles.fill} style={{ height: `${w * 100}%` }} />
            <span className={styles.cards}>
              <CardFace card={a} width={26} height={18} />
              <CardFace card={b} width={26} height={18} />
            </span>
            <span className={styles.comboValue}>{Math.round(w * 100)}%</span>
          </button>
        );
      })}
    </div>
  );
}
