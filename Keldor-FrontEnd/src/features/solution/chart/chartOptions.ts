import uPlot from "uplot";
import { chartPalette, colors } from "../../../theme/colors";
import type { ChartLine } from "./chartData";
import { yRange } from "./chartData";

export interface ChartFocus {
  hovered: number;
  locked: number | null;
}

/** What the chart shows when it draws: the latest lines and the hand focus. */
export interface ChartView {
  lines: readonly ChartLine[];
  focus: ChartFocus;
}

const AXIS_FONT = "11px InterVariable, Inter, sans-serif";

export function lineColor(index: number): string {
  return chartPalette[index % chartPalette.length] ?? colors.white;
}

// The active line's hovered and locked classes get a larger dot in the primary colour.
function drawFocus(u: uPlot, { lines, focus }: ChartView) {
  const { hovered, locked } = focus;
  const line = lines.find((l) => l.active);
  if (!line) return;
  const ctx = u.ctx;
  const ratio = devicePixelRatio;
  ctx.save();
  ctx.fillStyle = colors.primary;
  for (const p of line.points) {
    if (p.hand !== hovered && p.hand !== locked) continue;
    ctx.beginPath();
    ctx.arc(u.valToPos(p.x, "x", true), u.valToPos(p.y, "y", true), 4 * ratio, 0, 2 * Math.PI);
    ctx.fill();
  }
  ctx.restore();
}

/** A chart of `lineCount` lines that reads what it shows from `view` each time it draws. */
export function chartOptions(
  lineCount: number,
  size: { width: number; height: number },
  labels: { weak: string; strong: string },
  view: () => ChartView,
): uPlot.Options {
  const axis = {
    stroke: colors.white,
    font: AXIS_FONT,
    grid: { stroke: "rgba(255, 255, 255, 0.08)", width: 1 },
    ticks: { stroke: colors.white, width: 1, size: 5 },
  };
  return {
    width: size.width,
    height: size.height,
    legend: { show: false },
    cursor: { x: false, y: false, points: { show: false }, drag: { x: false, y: false } },
    scales: { x: { time: false, range: [0, 100] }, y: { range: () => yRange(view().lines) } },
    axes: [
      {
        ...axis,
        splits: () => [0, 100],
        values: (_u, splits) => splits.map((v) => (v === 0 ? labels.weak : labels.strong)),
      },
      { ...axis, size: 40, incrs: [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000] },
    ],
    series: [
      {},
      ...Array.from({ length: lineCount }, (_, i) => ({
        stroke: lineColor(i),
        width: 1.5,
        spanGaps: true,
        paths: uPlot.paths.spline?.(),
        points: { show: true, size: 2, fill: lineColor(i), stroke: lineColor(i) },
      })),
    ],
    hooks: {
      draw: [
        (u) => {
          drawFocus(u, view());
        },
      ],
    },
  };
}
