import { describe, expect, test } from "vitest";
import { compact, compact1f, compact2f, compact2s, durationText, fixed } from "./format";

describe("number formats", () => {
  test.each([
    [compact, 1234, "1.2K"],
    [compact, 12345, "12K"],
    [compact, 123456, "123K"],
    [compact, 12.5, "13"],
    [compact, 1.25, "1.3"],
    [compact, 999.9, "1K"],
    [compact, 2_500_000, "2.5M"],
    [compact1f, 12.345, "12.3"],
    [compact2f, 12.345, "12.35"],
    [compact1f, 123456, "123.5K"],
    [compact2f, 123456, "123.46K"],
    [compact1f, 0.05, "0.1"],
    [compact2f, 0.05, "0.05"],
    [compact1f, -0.04, "0"],
    [compact2s, 125, "130"],
    [compact2s, 999, "1K"],
  ])("%#: %s(%d) = %s", (format, value, text) => {
    expect(format(value)).toBe(text);
  });

  test("fixed keeps exactly n decimals and no grouping", () => {
    expect([fixed(100, 2), fixed(0.4567, 1), fixed(12345.6, 0), fixed(-0.001, 2)]).toEqual([
      "100.00",
      "0.5",
      "12346",
      "0.00",
    ]);
  });
});

describe("durations", () => {
  test.each([
    [3_599_999, "formatDuration.minutesSeconds", { minutes: 59, seconds: "59" }],
    [3_600_000, "formatDuration.hoursMinutes", { hours: 1, minutes: "00" }],
    [(2 * 3600 + 5 * 60) * 1000, "formatDuration.hoursMinutes", { hours: 2, minutes: "05" }],
    [65_000, "formatDuration.minutesSeconds", { minutes: 1, seconds: "05" }],
    [9_000, "formatDuration.seconds", { count: 9 }],
    [999, "formatDuration.seconds", { count: 0 }],
    [-5_000, "formatDuration.seconds", { count: 0 }],
    [1000 * 3600 * 1000, "formatDuration.seconds", { count: 0 }],
    [Number.NaN, "formatDuration.seconds", { count: 0 }],
  ])("%d ms", (ms, key, values) => {
    expect(durationText(ms)).toEqual({ key, values });
  });
});
