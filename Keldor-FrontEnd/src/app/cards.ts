// Card, combination and hand-class encodings shared with the engine.
// Card value = (rank - 1) * 4 + suit; ranks 1 (deuce) .. 13 (ace); suits clubs 1, diamonds 2,
// spades 3, hearts 4. Hand classes: pairs AA..22 (0..12), suited AKs..32s (13..90), offsuit
// AKo..32o (91..168).

export const NUM_OF_COMBINATIONS = 1326;
export const NUM_OF_CLASSES = 169;

export const Suit = { CLUBS: 1, DIAMONDS: 2, SPADES: 3, HEARTS: 4 } as const;
export type Suit = (typeof Suit)[keyof typeof Suit];

const RANK_CHARS = "23456789TJQKA";
const SUIT_CHARS = "cdsh";

export const cardValue = (rank: number, suit: number): number => (rank - 1) * 4 + suit;
export const cardRank = (card: number): number => Math.floor((card - 1) / 4) + 1;
export const cardSuit = (card: number): Suit => (((card - 1) % 4) + 1) as Suit;
export const rankChar = (rank: number): string => RANK_CHARS.charAt(rank - 1);
export const cardName = (card: number): string =>
  rankChar(cardRank(card)) + SUIT_CHARS.charAt(cardSuit(card) - 1);
export const isCardValue = (value: unknown): value is number =>
  Number.isInteger(value) && (value as number) >= 1 && (value as number) <= 52;

export const classOfPair = (rank: number): number => 13 - rank;
export const classOfSuited = (high: number, low: number): number =>
  91 - (high * (high - 1)) / 2 + (high - 1 - low);
export const classOfOffsuit = (high: number, low: number): number => classOfSuited(high, low) + 78;

export const isPairClass = (c: number): boolean => c <= 12;
export const isSuitedClass = (c: number): boolean => c >= 13 && c <= 90;

export const classStart = (c: number): number =>
  isPairClass(c) ? 6 * c : isSuitedClass(c) ? 4 * c + 26 : 12 * c - 702;
export const classSize = (c: number): number => (isPairClass(c) ? 6 : isSuitedClass(c) ? 4 : 12);

/** The combination indices of a class, in combination order. */
export const classCombos = (c: number): number[] =>
  Array.from({ length: classSize(c) }, (_, i) => classStart(c) + i);

const { CLUBS: C, DIAMONDS: D, SPADES: S, HEARTS: H } = Suit;
const PAIR_SUITS = [
  [C, H],
  [C, S],
  [C, D],
  [H, S],
  [H, D],
  [S, D],
] as const;
const SUITED_SUITS = [C, D, S, H] as const;
const OFFSUIT_SUITS = [
  [C, D],
  [C, S],
  [C, H],
  [D, C],
  [D, S],
  [D, H],
  [S, H],
  [S, D],
  [S, C],
  [H, D],
  [H, C],
  [H, S],
] as const;

/** High and low rank of every class, in class order. */
const CLASS_RANKS: readonly (readonly [number, number])[] = (() => {
  const ranks: [number, number][] = [];
  for (let r = 13; r >= 1; r--) ranks.push([r, r]);
  for (let pass = 0; pass < 2; pass++)
    for (let h = 13; h >= 2; h--) for (let l = h - 1; l >= 1; l--) ranks.push([h, l]);
  return ranks;
})();

export const classRanks = (c: number): readonly [number, number] => CLASS_RANKS[c] ?? [0, 0];

/** The two cards of every combination, higher rank first. */
export const HOLE_CARD_COMBINATIONS: readonly (readonly [number, number])[] = CLASS_RANKS.flatMap(
  ([h, l], c) => {
    if (h === l) return PAIR_SUITS.map(([a, b]) => [cardValue(h, a), cardValue(l, b)] as const);
    if (isSuitedClass(c))
      return SUITED_SUITS.map((s) => [cardValue(h, s), cardValue(l, s)] as const);
    return OFFSUIT_SUITS.map(([a, b]) => [cardValue(h, a), cardValue(l, b)] as const);
  },
);

/** The class of every combination. */
export const COMBINATION_CLASS: readonly number[] = CLASS_RANKS.flatMap((_, c) =>
  Array<number>(classSize(c)).fill(c),
);

export const className = (c: number): string => {
  const [h, l] = classRanks(c);
  const name = rankChar(h) + rankChar(l);
  return isPairClass(c) ? name : name + (isSuitedClass(c) ? "s" : "o");
};

/**
 * The class shown at a cell of the 13 x 13 hand grid: rows and columns run from ace (0) to
 * deuce (12); pairs on the diagonal, suited above it (row = high card), offsuit below it
 * (column = high card).
 */
export const classAtCell = (row: number, col: number): number => {
  const rowRank = 13 - row;
  const colRank = 13 - col;
  if (row === col) return classOfPair(rowRank);
  return row < col ? classOfSuited(rowRank, colRank) : classOfOffsuit(colRank, rowRank);
};

const CLASS_BY_NAME = new Map(CLASS_RANKS.map((_, c) => [className(c), c]));

/** The 169 classes from strongest to weakest; ranges given as a top percentage follow it. */
export const PREFLOP_HAND_ORDER: readonly number[] = `
  AA KK AKs QQ AKo JJ AQs TT AQo 99 AJs 88 ATs AJo 77 66 ATo A9s 55 A8s KQs 44 A9o A7s KJs A5s
  A8o A6s A4s 33 KTs A7o A3s KQo A2s A5o A6o A4o KJo QJs A3o 22 K9s A2o KTo QTs K8s K7s JTs K9o
  K6s QJo Q9s K5s K8o K4s QTo K7o K3s K2s Q8s K6o J9s K5o Q9o JTo K4o Q7s T9s Q6s K3o J8s Q5s K2o
  Q8o Q4s J9o Q3s T8s J7s Q7o Q2s Q6o 98s Q5o J8o T9o J6s T7s J5s Q4o J4s J7o Q3o 97s T8o J3s T6s
  Q2o J2s 87s J6o 98o T7o 96s J5o T5s T4s 86s J4o T6o 97o T3s 76s 95s J3o T2s 87o 85s 96o T5o J2o
  75s 94s T4o 65s 86o 93s 84s 95o T3o 76o 92s 74s 54s T2o 85o 64s 83s 94o 75o 82s 73s 93o 65o 53s
  63s 84o 92o 43s 74o 72s 54o 64o 52s 62s 83o 42s 82o 73o 53o 63o 32s 43o 72o 52o 62o 42o 32o`
  .trim()
  .split(/\s+/)
  .map((name) => CLASS_BY_NAME.get(name) ?? -1);

/** A range with weight 1 on the classes at positions 0 .. ceil(169 p) - 1 of the strength order. */
export function topPercentRange(p: number): number[] {
  if (!(p > 0 && p <= 1)) throw new RangeError("Percent must be between 0 and 1");
  const weights = Array<number>(NUM_OF_COMBINATIONS).fill(0);
  for (const c of PREFLOP_HAND_ORDER.slice(0, Math.ceil(NUM_OF_CLASSES * p)))
    for (const i of classCombos(c)) weights[i] = 1;
  return weights;
}
