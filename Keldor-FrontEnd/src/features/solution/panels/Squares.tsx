import { memo } from "react";
import { useTranslation } from "react-i18next";
import { HOLE_CARD_COMBINATIONS } from "../../../app/cards";
import type { ActionEntry, HandEntry } from "../../../app/hostTypes";
import { actionLabel } from "../../../theme/actions";
import { colors } from "../../../theme/colors";
import { compact1f } from "../../../theme/format";
import type { MatrixMode } from "../matrix/modes";
import { Bar } from "../ui/Bar";
import { CardFace } from "../ui/CardFace";
import { StrategyBar } from "../ui/StrategyBar";
import { squareColumns, squareMeasure } from "./pocketValues";
import styles from "./Squares.module.css";

interface SquareProps {
  combo: HandEntry;
  actions: readonly ActionEntry[];
  colors: readonly string[];
  mode: MatrixMode;
  maxEv: number;
}

const Square = memo(function Square({
  combo,
  actions,
  colors: actionColors,
  mode,
  maxEv,
}: SquareProps) {
  const { t } = useTranslation();
  const [first, second] = HOLE_CARD_COMBINATIONS[combo.canonicalHandIndex ?? -1] ?? [];
  const measure = squareMeasure(mode, combo, maxEv);
  return (
    <div className={styles.square}>
      {combo.active && (
        <StrategyBar
          className={styles.behind}
          strategies={combo.strategies}
          colors={actionColors}
        />
      )}
      <div className={styles.front}>
        <div className={styles.cards}>
          <CardFace card={first} width={28} height={20} />
          <CardFace card={second} width={28} height={20} />
        </div>
        <div className={styles.line}>
          <span>{measure.label}</span>
          <Bar
            fill={measure.fill}
            color={colors.primary}
            width={50}
            height={14}
            text={measure.text}
          />
        </div>
        {actions.map((action, k) => {
          const weight = combo.strategies[k]?.weight ?? 0;
          return (
            <div key={k} className={styles.line}>
              <span>{actionLabel(action, t, compact1f)}</span>
              <Bar
                fill={weight}
                color={actionColors[k] ?? colors.background}
                width={50}
                height={14}
                text={`${compact1f(weight * 100)}%`}
              />
            </div>
          );
        })}
      </div>
    </div>
  );
});

interface SquaresProps {
  combos: readonly HandEntry[];
  actions: readonly ActionEntry[];
  colors: readonly string[];
  mode: MatrixMode;
  maxEv: number;
  width: number;
}

/** Every combination of the focused class as a square, in as many columns as divide them evenly. */
export function Squares({ combos, width, ...rest }: SquaresProps) {
  const columns = squareColumns(combos.length, width);
  return (
    <div
      className={styles.grid}
      style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}
    >
      {combos.map((combo, i) => (
        <Square key={combo.canonicalHandIndex ?? i} combo={combo} {...rest} />
      ))}
    </div>
  );
}
