import { useRef } from "react";
import { useTranslation } from "react-i18next";
import type { PlayerActionsNode } from "../../../app/hostTypes";
import { useAppSelector } from "../../../app/hooks";
import { selectActiveGameNodeIdx, selectGameNodes } from "../../../app/solverSlice";
import { colors } from "../../../theme/colors";
import { compact1f, fixed, percentOf } from "../../../theme/format";
import { useElementSize, useHandFocus } from "../hooks";
import { HandMatrix } from "../matrix/HandMatrix";
import { latestPlayerNodes, maxCombinationEv } from "../nodes";
import { Bar, ratio } from "../ui/Bar";
import { useSolutionView } from "../viewState";
import { ActionCards } from "./ActionCards";
import styles from "./RangeCompare.module.css";

interface Row {
  label: "common.combos" | "common.expectedValue" | "common.equity" | "common.equityRealization";
  fill: (node: PlayerActionsNode) => number;
  text: (node: PlayerActionsNode) => string;
}

const ROWS: readonly Row[] = [
  {
    label: "common.combos",
    fill: (n) => (n.combos ?? 0) / 1326,
    text: (n) => fixed(n.combos ?? 0, 1),
  },
  {
    label: "common.expectedValue",
    fill: (n) => ratio(n.equities.ev, maxCombinationEv(n)),
    text: (n) => compact1f(n.equities.ev),
  },
  {
    label: "common.equity",
    fill: (n) => n.equities.eq ?? 0,
    text: (n) => percentOf((value) => fixed(value, 1), n.equities.eq),
  },
  {
    label: "common.equityRealization",
    fill: (n) => Math.min(1, n.equities.eqr ?? 0),
    text: (n) => percentOf(compact1f, n.equities.eqr),
  },
] as const;

function PlayerBar({ node, row }: { node: PlayerActionsNode | undefined; row: Row }) {
  return node ? (
    <Bar fill={row.fill(node)} color={colors.primary} height={18} text={row.text(node)} />
  ) : (
    <span />
  );
}

function Comparison({ oop, ip }: { oop?: PlayerActionsNode; ip?: PlayerActionsNode }) {
  const { t } = useTranslation();
  return (
    <div className={styles.column}>
      <div className={styles.headings}>
        <span>{t("common.outOfPosition")}</span>
        <span />
        <span>{t("common.inPosition")}</span>
      </div>
      {ROWS.map((row) => (
        <div key={row.label} className={styles.row}>
          <PlayerBar node={oop} row={row} />
          <span className={styles.label}>{t(row.label)}</span>
          <PlayerBar node={ip} row={row} />
        </div>
      ))}
      <div className={styles.players}>
        {oop ? <ActionCards node={oop} /> : <span />}
        {ip ? <ActionCards node={ip} /> : <span />}
      </div>
    </div>
  );
}

/** Both players' latest ranges side by side; only the player to act responds to the pointer. */
export function RangeCompare({ stacked = false }: { stacked?: boolean }) {
  const { t } = useTranslation();
  const nodes = useAppSelector(selectGameNodes);
  const activeIdx = useAppSelector(selectActiveGameNodeIdx);
  const [{ matrixMode, matrixView }] = useSolutionView();
  const { hovered, locked, onHover, onPress } = useHandFocus();
  const box = useRef<HTMLDivElement>(null);
  const { width } = useElementSize(box);
  const { oop, ip } = latestPlayerNodes(nodes, activeIdx);
  const acting = nodes[activeIdx];
  const matrix = (node: PlayerActionsNode | undefined) => {
    const responds = node !== undefined && acting === node;
    return (
      <div className={styles.matrix}>
        <HandMatrix
          node={node}
          mode={matrixMode}
          view={matrixView}
          gap={2}
          hovered={hovered}
          locked={locked}
          onHover={responds ? onHover : undefined}
          onPress={responds ? onPress : undefined}
        />
      </div>
    );
  };
  const wide = !stacked && width >= 900;
  return (
    <div ref={box} className={wide ? styles.wide : styles.stacked}>
      {wide ? (
        <>
          {matrix(oop)}
          <Comparison oop={oop} ip={ip} />
          {matrix(ip)}
        </>
      ) : (
        <>
          <Comparison oop={oop} ip={ip} />
          <div className={styles.heading}>{t("common.outOfPosition")}</div>
          {matrix(oop)}
          <div className={styles.heading}>{t("common.inPosition")}</div>
          {matrix(ip)}
        </>
      )}
    </div>
  );
}
