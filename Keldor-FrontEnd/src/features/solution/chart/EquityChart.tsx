import "uplot/dist/uPlot.min.css";
import { useEffect, useMemo, useRef } from "react";
import { useTranslation } from "react-i18next";
import uPlot from "uplot";
import { useAppSelector } from "../../../app/hooks";
import { selectActiveGameNodeIdx, selectGameNodes } from "../../../app/solverSlice";
import { useElementSize, useHandFocus, type Size } from "../hooks";
import { useSolutionView } from "../viewState";
import { alignedColumns, chartLines, nearestPoint } from "./chartData";
import { chartOptions, lineColor, type ChartView } from "./chartOptions";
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
  const view = useRef<ChartView & { size: Size }>({
    lines,
    focus: { hovered, locked },
    size: { width, height },
  });
  const weak = t("equityChart.weak");
  const strong = t("equityChart.strong");
  const lineCount = lines.length;
  const drawable = width > 0 && height > 0 && lineCount > 0;

  useEffect(() => {
    view.current = { lines, focus: { hovered, locked }, size: { width, height } };
  }, [lines, hovered, locked, width, height]);

  // The chart is built once and then given each refresh's data: a canvas built anew stays blank
  // until the window composites it, which a running solve, with a refresh every second and the
  // page short of processor time, turns into a chart that is blank most of the time.
  useEffect(() => {
    const target = box.current;
    if (!target || !drawable) return;
    const { lines: shown, size } = view.current;
    const options = chartOptions(
      lineCount,
      { width: size.width - 5, height: size.height },
      { weak, strong },
      () => view.current,
    );
    const u = new uPlot(options, alignedColumns(shown), target);
    chart.current = u;
    const handAt = (clientX: number) => {
      const activeLine = view.current.lines.find((l) => l.active);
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
  }, [drawable, lineCount, weak, strong, onHover, onPress]);

  useEffect(() => {
    chart.current?.setData(alignedColumns(lines));
  }, [lines]);

  useEffect(() => {
    if (width > 0 && height > 0) chart.current?.setSize({ width: width - 5, height });
  }, [width, height]);

  useEffect(() => {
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
