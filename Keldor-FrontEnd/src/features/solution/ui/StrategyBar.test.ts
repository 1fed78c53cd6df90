import type { CSSProperties } from "react";
import { describe, expect, test } from "vitest";
import type { StrategyEntry } from "../../../app/hostTypes";
import { strategyGradient, strategyShares } from "./StrategyBar";

// Reads the segments back from the gradient as the browser would: each colour's width in percent,
// with the stops' custom properties resolved from the same style.
function segmentWidths(gradient: CSSProperties): Record<string, number> {
  const style = gradient as Record<string, unknown>;
  const image = String(style.backgroundImage);
  const resolve = (stop: string) =>
    parseFloat(stop.startsWith("var(") ? String(style[stop.slice(4, -1)]) : stop);
  const widths: Record<string, number> = {};
  for (const [, color, from, to] of image.matchAll(
    /(#\w+) (var\(--s\d+\)|[\d.]+%) (var\(--s\d+\)|[\d.]+%)/g,
  ))
    widths[color ?? ""] = resolve(to ?? "") - resolve(from ?? "");
  return widths;
}

describe("strategy bar", () => {
  test.each([1, 8, 10, 16])("with %i actions each action's width is its frequency", (n) => {
    // Distinct weights, so a segment that took a neighbour's share would show.
    const weights = Array.from({ length: n }, (_, k) => k + 1);
    const colors = weights.map((_, k) => `#${(k + 1).toString(16).padStart(6, "0")}`);
    const shares = strategyShares(
      weights.map((weight) => ({ weight, equities: {} }) as unknown as StrategyEntry),
    );
    const widths = segmentWidths(strategyGradient(shares, colors, "row"));
    const total = weights.reduce((a, b) => a + b, 0);
    expect(Object.keys(widths)).toHaveLength(n);
    weights.forEach((w, k) => {
      expect(widths[colors[k] ?? ""]).toBeCloseTo((w / total) * 100, 1);
    });
  });
});
