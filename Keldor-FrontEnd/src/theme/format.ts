// Number formats of the solution screens. All of them use English digits whatever the
// language, and show a rounded negative zero as "0".

/** A figure the host sent as no number (NaN and infinities arrive as null): never shown as 0. */
export const NO_FIGURE = "–";

/** A figure to show: the host's null, NaN, an infinity and an absent value are none. */
const isFigure = (value: number | null | undefined): value is number =>
  typeof value === "number" && Number.isFinite(value);

type Format = (value: number | null | undefined) => string;

function compactFormat(options: Intl.NumberFormatOptions): Format {
  const format = new Intl.NumberFormat("en", {
    notation: "compact",
    compactDisplay: "short",
    signDisplay: "negative",
    ...options,
  });
  return (value) => (isFigure(value) ? format.format(value) : NO_FIGURE);
}

/** Two significant digits, never dropping integer digits: 1234 → 1.2K, 123456 → 123K. */
export const compact = compactFormat({});
/** At most one fraction digit: 123456 → 123.5K. */
export const compact1f = compactFormat({ maximumFractionDigits: 1 });
/** At most two fraction digits: 123456 → 123.46K. */
export const compact2f = compactFormat({ maximumFractionDigits: 2 });
/** At most two significant digits: 125 → 130, 999 → 1K. */
export const compact2s = compactFormat({ maximumSignificantDigits: 2 });

// A formatter is costly to create and every refresh formats thousands of numbers.
const fixedFormats = new Map<number, Intl.NumberFormat>();

/** Exactly `digits` decimals. */
export function fixed(value: number | null | undefined, digits: number): string {
  if (!isFigure(value)) return NO_FIGURE;
  let format = fixedFormats.get(digits);
  if (!format) {
    format = new Intl.NumberFormat("en", {
      minimumFractionDigits: digits,
      maximumFractionDigits: digits,
      useGrouping: false,
      signDisplay: "negative",
    });
    fixedFormats.set(digits, format);
  }
  return format.format(value);
}

export type DurationText =
  | { key: "formatDuration.hoursMinutes"; values: { hours: number; minutes: string } }
  | { key: "formatDuration.minutesSeconds"; values: { minutes: number; seconds: string } }
  | { key: "formatDuration.seconds"; values: { count: number } };

// A part outside 1..999 (or not a number) counts as 0, so a negative or absurd duration shows as
// "0 Secs".
function part(value: number): number {
  return value > 0 && value < 1000 ? value : 0;
}

/** The text key and placeholders of a duration given in milliseconds. */
export function durationText(ms: number): DurationText {
  const s = Math.floor(ms / 1000);
  const hours = part(Math.floor(s / 3600));
  const minutes = part(Math.floor((s % 3600) / 60));
  const seconds = part(s % 60);
  const pad = (n: number) => String(n).padStart(2, "0");
  if (hours > 0)
    return { key: "formatDuration.hoursMinutes", values: { hours, minutes: pad(minutes) } };
  if (minutes > 0)
    return { key: "formatDuration.minutesSeconds", values: { minutes, seconds: pad(seconds) } };
  return { key: "formatDuration.seconds", values: { count: seconds } };
}

/** A fraction as a percentage in `format`, followed by "%"; the dash alone when it is no figure. */
export const percentOf = (format: Format, fraction: number | null | undefined): string =>
  isFigure(fraction) ? `${format(fraction * 100)}%` : NO_FIGURE;
