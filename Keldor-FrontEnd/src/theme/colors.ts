// The page's named colours. Components read them from here (or from the CSS variables that
// `themeVariables` derives from them) so that no hexadecimal value is written twice.
export const colors = {
  background: "#3B3B6B",
  backgroundTwo: "#555580",
  backgroundThree: "#656591",
  backgroundFour: "#7575A4",
  backgroundOpaque: "rgba(59, 59, 107, .7)",
  primary: "#F76676",
  primaryTwo: "#d15967",
  active: "#FF273A",
  secondary: "#40CBFC",
  secondaryTwo: "#38a7d1",
  fold: "#2F2F4B",
  check: "#fab100",
  call: "#2AABDB",
  allIn: "#FF273A",
  ev: "#3D994F",
  eq: "#fab100",
  eqr: "#FF4714",
  hearts: "#E34E62",
  diamonds: "#4962BB",
  spades: "#686868",
  clubs: "#46AC5A",
  white: "#ffffff",
  inactiveText: "#3a3a3a",
} as const;

export const betColors = ["#EC4759", "#ee596a", "#f06c7a", "#f27e8b", "#f4919b"] as const;

// Line colours of the equity chart, by series index, repeating.
export const chartPalette = [
  "#ffffff",
  "#4c9eff",
  "#ff4444",
  "#44ff88",
  "#ffaa00",
  "#cc44ff",
  "#ff44cc",
  "#44ffee",
  "#ffff44",
  "#ff8844",
] as const;

export const spacing = { outer: 10, outerNarrow: 5, inner: 5, radius: 3 } as const;

// Window sizes at which the frame changes its arrangement.
export const breakpoints = {
  wideMinWidth: 1000,
  minHeight: 475,
  tallMinHeight: 550,
  logoMaxHiddenWidth: 750,
  helpMaxHiddenWidth: 525,
} as const;

function kebab(name: string): string {
  return name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
}

// CSS custom properties (`--c-background`, `--c-bet-1`, …) for the style sheets.
export function themeVariables(): Record<string, string> {
  const vars: Record<string, string> = {};
  for (const [name, value] of Object.entries(colors)) vars[`--c-${kebab(name)}`] = value;
  betColors.forEach((value, i) => (vars[`--c-bet-${i + 1}`] = value));
  vars["--outer"] = `${spacing.outer}px`;
  vars["--inner"] = `${spacing.inner}px`;
  vars["--radius"] = `${spacing.radius}px`;
  return vars;
}

/** Card faces: the face colour of each suit (clubs, diamonds, spades, hearts) and its symbol's. */
export const suitFaces = [
  { face: colors.clubs, symbol: "#347e42", glyph: "♣" },
  { face: colors.diamonds, symbol: "#374a8e", glyph: "♦" },
  { face: colors.spades, symbol: "#4c4c4c", glyph: "♠" },
  { face: colors.hearts, symbol: "#bf4152", glyph: "♥" },
] as const;
