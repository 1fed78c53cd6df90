import { memo } from "react";
import { useTranslation } from "react-i18next";
import { HOLE_CARD_COMBINATIONS } from "../../../app/cards";
import type { ActionEntry, HandEntry } from "../../../app/hostTypes";
import { actionLabel } from "../../../theme/actions";
import { colors } from "../../../theme/colors";
import { CardFace } from "../ui/CardFace";
import { StrategyBar } from "../ui/StrategyBar";
import styles from "./HandsTable.module.css";
import { EquityCells, EquityHeaders, FrequencyCell, percent, TableBar } from "./TableCells";

// The space before a bet's amount: a heading may wrap, but never between an action and its amount.
const AMOUNT_SPACE = / (?=[\d.]+[KMBT]?$)/;

interface HandsTableProps {
  combos: readonly HandEntry[];
  actions: readonly ActionEntry[];
  colors: readonly string[];
  maxEv: number;
}

/** The focused class's active combinations, one row each. */
export const HandsTable = memo(function HandsTable({
  combos,
  actions,
  colors: actionColors,
  maxEv,
}: HandsTableProps) {
  const { t } = useTranslation();
  const rows = combos.filter((combo) => combo.active);
  const actionCount = rows[0]?.strategies.length ?? 0;
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          <th>{t("common.hand")}</th>
          <th>{t("common.frequency")}</th>
          <th>{t("common.strategy")}</th>
          {actions.slice(0, actionCount).map((action, k) => (
            <th key={k}>{actionLabel(action, t).replace(AMOUNT_SPACE, "\u00A0")}</th>
          ))}
          <EquityHeaders />
        </tr>
      </thead>
      <tbody>
        {rows.map((combo) => {
          const [first, second] = HOLE_CARD_COMBINATIONS[combo.canonicalHandIndex ?? -1] ?? [];
          return (
            <tr key={combo.canonicalHandIndex}>
              <td>
                <span className={styles.cards}>
                  <CardFace card={first} width={21} height={17} />
                  <CardFace card={second} width={21} height={17} />
                </span>
              </td>
              <FrequencyCell weight={combo.weight} />
              <td>
                <StrategyBar
                  className={styles.strategy}
                  strategies={combo.strategies}
                  colors={actionColors}
                />
              </td>
              {Array.from({ length: actionCount }, (_, k) => {
                const weight = combo.strategies[k]?.weight ?? 0;
                return (
                  <td key={k}>
                    <TableBar
                      fill={weight}
                      color={actionColors[k] ?? colors.background}
                      text={percent(weight)}
                    />
                  </td>
                );
              })}
              <EquityCells equities={combo.equities} evScale={maxEv} />
            </tr>
          );
        })}
      </tbody>
    </table>
  );
});
