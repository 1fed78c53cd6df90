import { readStartingParams } from "./hostReplies";
import type { IPostFlopStartingParameters } from "./hostTypes";
import {
  initialSolutionView,
  SOLUTION_VIEW_VALUES,
  type SolutionView,
} from "../features/solution/viewSlice";

/** The figures the game info shows of a tree's training. */
export interface Figures {
  /** Percent of the pot; NaN: no figure. */
  exploitability: number;
  /** ms. */
  timeLeft: number;
}

/**
 * Where the user is: the path walked through the tree (and the tree it was walked in, as the
 * host's spot text), the selected node, how the screens are looked at, the tree's solving time
 * and figures, and the set-up menu if it is open, with what was typed in it. The page keeps it in
 * the web view's session storage, which outlives the page's process but not the program, as the
 * host's tree does; a page loaded again after its process ended comes back there.
 */
export interface Place {
  /** The host's spot of the tree the path belongs to, as the host wrote it; null: no tree. */
  spot: string | null;
  path: number[];
  activeGameNodeIdx: number;
  view: SolutionView;
  /** Solving time of the tree before its open solving period, ms. */
  solvingTime: number;
  /** When the open solving period began (ms since the epoch); null while none is open. */
  periodStart: number | null;
  /** What the game info showed; null when not stored. */
  figures: Figures | null;
  /** The spot in the open set-up menu, as typed (page units); null: the menu is closed. */
  setUp: IPostFlopStartingParameters | null;
}

const KEY = "keldorPlace";

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null;

const isIndex = (value: unknown): value is number => Number.isInteger(value) && Number(value) >= 0;
const isTime = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value >= 0;

/**
 * Every field of a stored view that holds one of its values, the rest as they start: a stored
 * value outside them counts as not stored.
 */
function readView(stored: unknown): SolutionView {
  const view = { ...initialSolutionView };
  if (!isObject(stored)) return view;
  for (const field of Object.keys(SOLUTION_VIEW_VALUES) as (keyof SolutionView)[]) {
    const values: readonly unknown[] = SOLUTION_VIEW_VALUES[field];
    if (values.includes(stored[field])) Object.assign(view, { [field]: stored[field] });
  }
  return view;
}

/** Stored figures; no figure is stored as null, since JSON has no NaN. */
function readFigures(stored: unknown): Figures | null {
  if (!isObject(stored)) return null;
  const { exploitability, timeLeft } = stored;
  if (!isTime(timeLeft)) return null;
  if (exploitability === null) return { exploitability: NaN, timeLeft };
  return typeof exploitability === "number" ? { exploitability, timeLeft } : null;
}

/**
 * A stored spot of the menu. A field whose text is no number holds NaN, which JSON stores as
 * null: it comes back as NaN, for the menu's validation to refuse as before.
 */
function readSetUp(stored: unknown): IPostFlopStartingParameters | null {
  if (!isObject(stored)) return null;
  const noNumber = (value: unknown) => (value === null ? NaN : value);
  const spot = Object.fromEntries(
    Object.entries(stored).map(([key, value]) => [
      key,
      Array.isArray(value)
        ? value.map((bet: unknown) =>
            isObject(bet) ? { ...bet, value: noNumber(bet.value) } : noNumber(bet),
          )
        : noNumber(value),
    ]),
  );
  return readStartingParams(spot);
}

/** The stored place, or null when none is stored or it cannot be read. */
export function readPlace(storage: Storage | null): Place | null {
  let stored: unknown;
  try {
    stored = JSON.parse(storage?.getItem(KEY) ?? "null");
  } catch {
    return null;
  }
  if (!isObject(stored)) return null;
  const { spot, path, activeGameNodeIdx, view, solvingTime, periodStart, figures, setUp } = stored;
  return {
    spot: typeof spot === "string" ? spot : null,
    path: Array.isArray(path) && path.every(isIndex) ? path : [],
    activeGameNodeIdx: isIndex(activeGameNodeIdx) ? activeGameNodeIdx : 0,
    view: readView(view),
    solvingTime: isTime(solvingTime) ? solvingTime : 0,
    periodStart: isTime(periodStart) ? periodStart : null,
    figures: readFigures(figures),
    setUp: readSetUp(setUp),
  };
}

/** Stores the place; a storage that refuses (full, disabled) only costs the place on a reload. */
export function writePlace(storage: Storage | null, place: Place) {
  try {
    storage?.setItem(KEY, JSON.stringify(place));
  } catch (error) {
    console.error("The place in the tree could not be kept:", error);
  }
}
