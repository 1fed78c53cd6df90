import { useTranslation } from "react-i18next";
import type { MadeHandEntry, PlayerActionsNode } from "../../../app/hostTypes";
import { useAppSelector } from "../../../app/hooks";
import { selectActiveGameNode } from "../../../app/solverSlice";
import { fixed } from "../../../theme/format";
import { maxCombinationEv, nodeActionColors } from "../nodes";
import { StrategyBar } from "../ui/StrategyBar";
import { TabStrip } from "../ui/TabStrip";
import type { MadeView } from "../viewSlice";
import { useSolutionView } from "../viewState";
import { DRAW_ROWS, MADE_HAND_ROWS } from "./madeHandRows";
import styles from "./MadeHands.module.css";
import panel from "./Panel.module.css";
import { EquityCells, EquityHeaders, FrequencyCell } from "./TableCells";

interface RowProps {
  label: string;
  labelClass: string | undefined;
  entry: MadeHandEntry;
  colors: readonly string[];
  evScale: number;
}

function Row({ label, labelClass, entry, colors: actionColors, evScale }: RowProps) {
  return (
    <tr>
      <td className={labelClass}>{label}</td>
      <td>
        <StrategyBar
          className={styles.strategy}
          strategies={entry.strategies}
          colors={actionColors}
        />
      </td>
      <FrequencyCell weight={entry.weight} />
      <td className={styles.combos}>{fixed(entry.combos ?? 0, 2)}</td>
      <EquityCells equities={entry.equities} evScale={evScale} />
    </tr>
  );
}

interface MadeHandsProps {
  /** The wide layout never lets a negative highest EV scale the EV bars. */
  evFloor: boolean;
}

function Table({
  node,
  view,
  evFloor,
}: {
  node: PlayerActionsNode;
  view: MadeView;
  evFloor: boolean;
}) {
  const { t } = useTranslation();
  const highest = maxCombinationEv(node);
  const evScale = evFloor ? Math.max(0, highest) : highest;
  const actionColors = nodeActionColors(node);
  return (
    <table className={styles.table}>
      <thead>
        <tr>
          <th>{t("common.hand")}</th>
          <th>{t("common.strategy")}</th>
          <th>{t("common.frequency")}</th>
          <th>{t("common.combos")}</th>
          <EquityHeaders />
        </tr>
      </thead>
      <tbody>
        {(view === "MADE_HANDS" ? MADE_HAND_ROWS : DRAW_ROWS).map(({ key, labelKey, style }) => (
          <Row
            key={key}
            label={t(labelKey)}
            labelClass={styles[style]}
            entry={node.madeHands[key]}
            colors={actionColors}
            evScale={evScale}
          />
        ))}
      </tbody>
    </table>
  );
}

/** The active node's made-hand and draw categories. */
export function MadeHands({ evFloor }: MadeHandsProps) {
  const { t } = useTranslation();
  const node = useAppSelector(selectActiveGameNode);
  const [{ madeView }, update] = useSolutionView();
  const options: { value: MadeView; label: string }[] = [
    { value: "MADE_HANDS", label: t("panelControls.madeHands.madeHands") },
    { value: "DRAWS_AND_COMBOS", label: t("panelControls.madeHands.drawsAndCombos") },
  ];
  return (
    <div className={panel.panel}>
      <div className={panel.tabs}>
        <TabStrip
          width={280}
          options={options}
          value={madeView}
          onChange={(value) => {
            update({ madeView: value });
          }}
        />
      </div>
      <div className={panel.body}>
        {node && <Table node={node} view={madeView} evFloor={evFloor} />}
      </div>
    </div>
  );
}
