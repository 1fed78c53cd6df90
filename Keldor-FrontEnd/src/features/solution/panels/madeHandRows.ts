import type { MadeHandKey } from "../../../app/hostTypes";

export interface MadeHandRow {
  key: MadeHandKey;
  labelKey: `madeHands.madeHands.${MadeCategory}` | `madeHands.drawsAndCombos.${DrawCategory}`;
  style: "main" | "sub" | "draw";
}

type MadeCategory = (typeof MADE)[number][0];
type DrawCategory = (typeof DRAWS)[number];

// Made hands in table order; sub-categories sit under their parent.
const MADE = [
  ["highCard", "main"],
  ["aceHigh", "sub"],
  ["pair", "main"],
  ["underPair", "sub"],
  ["bottomPair", "sub"],
  ["middlePair", "sub"],
  ["topPair", "sub"],
  ["overPair", "sub"],
  ["twoPair", "main"],
  ["topTwoPair", "sub"],
  ["threeOfAKind", "main"],
  ["set", "sub"],
  ["straight", "main"],
  ["bottomStraight", "sub"],
  ["middleStraight", "sub"],
  ["nutStraight", "sub"],
  ["flush", "main"],
  ["nutFlush", "sub"],
  ["fullHouse", "main"],
  ["fourOfAKind", "main"],
  ["straightFlush", "main"],
  ["royalFlush", "main"],
] as const satisfies readonly (readonly [MadeHandKey, "main" | "sub"])[];

const DRAWS = [
  "flopOesd",
  "turnOesd",
  "flopGutShot",
  "turnGutShot",
  "flopDoubleGutShot",
  "turnDoubleGutShot",
  "flopFlushDraw",
  "turnFlushDraw",
  "ppFlopStraightDraw",
  "ppTurnStraightDraw",
  "ppFlopFlushDraw",
  "ppTurnFlushDraw",
] as const satisfies readonly MadeHandKey[];

export const MADE_HAND_ROWS: readonly MadeHandRow[] = MADE.map(([key, style]) => ({
  key,
  labelKey: `madeHands.madeHands.${key}`,
  style,
}));

export const DRAW_ROWS: readonly MadeHandRow[] = DRAWS.map((key) => ({
  key,
  labelKey: `madeHands.drawsAndCombos.${key}`,
  style: "draw",
}));
