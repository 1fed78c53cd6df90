import { memo } from "react";
import { useTranslation } from "react-i18next";
import { HOLE_CARD_COMBINATIONS } from "../../../app/cards";
import type { ActionEntry, HandEntry } from "../../../app/hostTypes";
import { actionLabel } from "../../../theme/actions";
import { colors } from "../../../theme/colors";
import { compact1f } from "../../../theme/format";
import { Bar, ratio } from "../ui/Bar";
import { CardFace } from "../ui/CardFace";
import { StrategyBar } from "../ui/StrategyBar";
import styles from "./HandsTable.module.css";

interface HandsTableProps {
  combos: readonly HandEntry[];
  actions: readonly ActionEntry[];
  colors: readonly string[];
  maxEv: number;
}

function TableBar({ fill, color, text }: { fill: number; color: string; text: string }) {
  return (
    <Bar fill={fill} color={color} height={17} text={text} background={colors.backgroundFour} />
  );
}

const percent = (value: number | null) => `${compact1f((value ?? 0) * 100)}%`;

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
            <th key={k}>{actionLabel(action, t)}</th>
          ))}
          <th>{t("common.expectedValue")}</th>
          <th>{t("common.equity")}</th>
          <th>{t("common.equityRealization")}</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((combo) => {
          const [first, second] = HOLE_CARD_COMBINATIONS[combo.canonicalHandIndex ?? -1] ?? [];
          const { ev, eq, eqr } = combo.equities;
          return (
            <tr key={combo.canonicalHandIndex}>
              <td>
                <span className={styles.cards}>
                  <CardFace card={first} width={24} height={17} />
                  <CardFace card={second} width={24} height={17} />
                </span>
              </td>
              <td>
                <TableBar
                  fill={combo.weight ?? 0}
                  color={colors.primary}
                  text={percent(combo.weight)}
                />
              </td>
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
              <td>
                <TableBar fill={ratio(ev, maxEv)} color={colors.ev} text={compact1f(ev ?? 0)} />
              </td>
              <td>
                <TableBar fill={eq ?? 0} color={colors.eq} text={percent(eq)} />
              </td>
              <td>
                <TableBar fill={Math.min(1, eqr ?? 0)} color={colors.eqr} text={percent(eqr)} />
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
});
