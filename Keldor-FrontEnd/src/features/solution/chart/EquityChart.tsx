import "uplot/dist/uPlot.min.css";
import { useEffect, useMemo, useRef } from "react";
import { useTranslation } from "react-i18next";
import uPlot from "uplot";
import { useAppSelector } from "../../../app/hooks";
import { selectActiveGameNodeIdx, selectGameNodes } from "../../../app/solverSlice";
import { useElementSize, useHandFocus } from "../hooks";
import { useSolutionView } from "../viewState";
import { alignedColumns, chartLines, nearestPoint } from "./chartData";
import { chartOptions, lineColor, type ChartFocus } from "./chartOptions";
import styles from "./EquityChart.module.css";

/** Each player's classes from weakest to strongest by EV, equity or equity realisation. */
export function EquityChart() {
  const { t } = useTranslation();
  const nodes = useAppSelector(selectGameNodes);
  const activeIdx = useAppSelector(selectActiveGameNodeIdx);
  const [{ chartMode }] = useSolutionView();
  const { hovered, locked, onHover, onPress } = useHandFocus();
  const lines = useMemo(
    () => chartLines(nodes, activeIdx, chartMode),
    [nodes, activeIdx, chartMode],
  );
  const box = useRef<HTMLDivElement>(null);
  const { width, height } = useElementSize(box);
  const chart = useRef<uPlot | null>(null);
  const focus = useRef<ChartFocus>({ hovered, locked });
  const weak = t("equityChart.weak");
  const strong = t("equityChart.strong");

  useEffect(() => {
    const target = box.current;
    if (!target || width <= 0 || height <= 0 || lines.length === 0) return;
    const options = chartOptions(
      lines,
      { width: width - 5, height },
      { weak, strong },
      () => focus.current,
    );
    const u = new uPlot(options, alignedColumns(lines), target);
    chart.current = u;
    const activeLine = lines.find((l) => l.active);
    const handAt = (clientX: number) => {
      const left = clientX - u.over.getBoundingClientRect().left;
      return activeLine ? nearestPoint(activeLine, u.posToVal(left, "x"))?.hand : undefined;
    };
    const onMove = (e: PointerEvent) => {
      const hand = handAt(e.clientX);
      if (hand !== undefined) onHover(hand);
    };
    const onDown = (e: PointerEvent) => {
      const hand = handAt(e.clientX);
      if (hand !== undefined) onPress(hand);
    };
    u.over.addEventListener("pointermove", onMove);
    u.over.addEventListener("pointerdown", onDown);
    return () => {
      u.over.removeEventListener("pointermove", onMove);
      u.over.removeEventListener("pointerdown", onDown);
      u.destroy();
      chart.current = null;
    };
  }, [lines, width, height, weak, strong, onHover, onPress]);

  useEffect(() => {
    focus.current = { hovered, locked };
    chart.current?.redraw(false, false);
  }, [hovered, locked]);

  return (
    <div className={styles.chart}>
      <div ref={box} className={styles.plot} />
      <div className={styles.legend}>
        {lines.map((line, i) => (
          <span key={line.label} style={{ color: lineColor(i) }}>
            <i style={{ background: lineColor(i) }} />
            {line.label}
          </span>
        ))}
      </div>
    </div>
  );
}
