import { compact2s, NO_FIGURE } from "../../../theme/format";

// What a hand-matrix cell shows in each mode: its number, the colour scale of that number and
// the suffix written after it. Modes 1–3 also draw the strategy bar, 0 draws only the bar.
export const MatrixMode = {
  STRATEGY: 0,
  STRATEGY_EV: 1,
  STRATEGY_EQ: 2,
  STRATEGY_EQR: 3,
  EV: 4,
  EQ: 5,
  EQR: 6,
  RANGE: 7,
} as const;
export type MatrixMode = (typeof MatrixMode)[keyof typeof MatrixMode];

export const MATRIX_MODES: readonly MatrixMode[] = [0, 1, 2, 3, 4, 5, 6, 7];

/** The part of a hand entry a cell reads; the host writes a non-finite number as null. */
export interface HandValues {
  weight: number | null;
  equities: { ev: number | null; eq: number | null; eqr: number | null };
}

type Field = "ev" | "eq" | "eqr" | "weight";

interface ModeSpec {
  field?: Field;
  suffix: "" | "%";
  scale?: "ev" | readonly [number, number];
}

const specs: Record<MatrixMode, ModeSpec> = {
  0: { suffix: "" },
  1: { field: "ev", suffix: "" },
  2: { field: "eq", suffix: "%" },
  3: { field: "eqr", suffix: "%" },
  4: { field: "ev", suffix: "", scale: "ev" },
  5: { field: "eq", suffix: "%", scale: [0, 100] },
  6: { field: "eqr", suffix: "%", scale: [90, 110] },
  7: { field: "weight", suffix: "%" },
};

/** The host's figure of a field, as it sent it. */
const figureOf = (entry: HandValues, field: Field) =>
  field === "weight" ? entry.weight : entry.equities[field];

function raw(entry: HandValues, field: Field): number {
  const scaled = (figureOf(entry, field) ?? 0) * (field === "ev" ? 1 : 100);
  // Tiny, negative and unreadable values all count as 0, for the number and for the colour.
  return scaled >= 0.01 ? scaled : 0;
}

/** The cell's number in this mode, or none in the strategy-only mode. */
export function cellValue(mode: MatrixMode, entry: HandValues): number | undefined {
  const field = specs[mode].field;
  return field === undefined ? undefined : raw(entry, field);
}

export function modeSuffix(mode: MatrixMode): "" | "%" {
  return specs[mode].suffix;
}

/**
 * The text at a cell's bottom right: two significant digits and the mode's suffix, or the dash
 * for a figure the host sent as no number.
 */
export function cellText(mode: MatrixMode, entry: HandValues): string | undefined {
  const field = specs[mode].field;
  if (field === undefined) return undefined;
  const figure = figureOf(entry, field);
  if (figure === null || !Number.isFinite(figure)) return NO_FIGURE;
  return compact2s(raw(entry, field)) + specs[mode].suffix;
}

export function showsStrategy(mode: MatrixMode): boolean {
  return mode <= MatrixMode.STRATEGY_EQR;
}

/**
 * The colour scale of a mode, or none when the mode fills cells otherwise. The EV scale spans the
 * node's lowest and highest class EV.
 */
export function colourScale(
  mode: MatrixMode,
  classes: readonly HandValues[],
): readonly [number, number] | undefined {
  const scale = specs[mode].scale;
  if (scale !== "ev") return scale;
  let lo = Infinity;
  let hi = -Infinity;
  for (const entry of classes) {
    const ev = entry.equities.ev ?? 0;
    lo = Math.min(lo, ev);
    hi = Math.max(hi, ev);
  }
  return classes.length === 0 ? undefined : [lo, hi];
}

/**
 * Red through yellow to green across [lo, hi]. An empty scale (every value equal) has no
 * direction, so everything on it takes the middle colour.
 */
export function scaleColour(value: number, [lo, hi]: readonly [number, number]): string {
  if (!(hi > lo)) return "rgb(255, 200, 0)";
  const x = Math.min(hi, Math.max(lo, value));
  const mid = (lo + hi) / 2;
  if (x >= mid) return `rgb(${Math.round(255 * (1 - (x - mid) / (hi - mid)))}, 200, 0)`;
  return `rgb(255, ${Math.round(200 * ((x - lo) / (mid - lo)))}, 0)`;
}

export const MatrixView = { FULL: "FULL", WEIGHTED: "WEIGHTED", CANONICAL: "CANONICAL" } as const;
export type MatrixView = (typeof MatrixView)[keyof typeof MatrixView];

export const MODE_LABEL_KEYS = {
  0: "common.strategy",
  1: "panelControls.mainPanel.dropdown.strategyEV",
  2: "panelControls.mainPanel.dropdown.strategyEQ",
  3: "panelControls.mainPanel.dropdown.strategyEQR",
  4: "common.expectedValue",
  5: "common.equity",
  6: "common.equityRealization",
  7: "panelControls.mainPanel.dropdown.range",
} as const satisfies Record<MatrixMode, string>;
