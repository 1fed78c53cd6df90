import { classAtCell, NUM_OF_CLASSES } from "../../app/cards";

/** The 169 hand classes in the order the 13 × 13 matrix lays them out, row by row. */
export const GRID_CLASSES: readonly number[] = Array.from({ length: NUM_OF_CLASSES }, (_, i) =>
  classAtCell(Math.floor(i / 13), i % 13),
);
