import { invoke } from "../lib/host.js";
import {
  chooseAction,
  chooseTab,
  solveFromMenu,
  startKeldor,
  waitForSolved,
} from "../lib/keldor.js";
import { assert, settle, until } from "../lib/ui.js";

export const title = "the Ranges view shows each range's EV, equity and realisation at the node";

// The canonical combination order as the host knows it: pairs, suited, offsuit;
// card = (rank - 1) * 4 + suit, ranks deuce 1 .. ace 13, suits c d s h.
function combinations() {
  const card = (rank, suit) => (rank - 1) * 4 + suit;
  const pairSuits = [
    [1, 4],
    [1, 3],
    [1, 2],
    [4, 3],
    [4, 2],
    [3, 2],
  ];
  const offsuitSuits = [
    [1, 2],
    [1, 3],
    [1, 4],
    [2, 1],
    [2, 3],
    [2, 4],
    [3, 4],
    [3, 2],
    [3, 1],
    [4, 2],
    [4, 1],
    [4, 3],
  ];
  const table = [];
  for (let rank = 13; rank >= 1; rank--)
    for (const [a, b] of pairSuits) table.push([card(rank, a), card(rank, b)]);
  for (let high = 13; high >= 2; high--)
    for (let low = high - 1; low >= 1; low--)
      for (let suit = 1; suit <= 4; suit++) table.push([card(high, suit), card(low, suit)]);
  for (let high = 13; high >= 2; high--)
    for (let low = high - 1; low >= 1; low--)
      for (const [a, b] of offsuitSuits) table.push([card(high, a), card(low, b)]);
  return table;
}
const HANDS = combinations();

// A range's figures from its combinations: each weighted by the chance of
// holding it, its reach times the opponent's reach over the hands it does not
// block; the realisation is the EV over the equity share of the pot.
function rangeFigures(node, reach, opponentReach, pot) {
  const shares = (i, j) => HANDS[i].some((c) => HANDS[j].includes(c));
  let chance = 0;
  let ev = 0;
  let eq = 0;
  node.canonicalRange.forEach((entry, i) => {
    if (reach[i] === 0) return;
    let live = 0;
    for (let j = 0; j < HANDS.length; j++) if (!shares(i, j)) live += opponentReach[j];
    const c = reach[i] * live;
    chance += c;
    ev += c * entry.equities.ev;
    eq += c * entry.equities.eq;
  });
  return { ev: ev / chance, eq: eq / chance, eqr: ev / (eq * pot) };
}

// What the comparison column shows for one player (column 1 out of position,
// 3 in position), as numbers.
async function shownFigures(browser, column) {
  const texts = await browser.execute((index) => {
    const rows = [...document.querySelectorAll("div")].filter(
      (row) => row.children.length === 3 && row.children[1].tagName === "SPAN",
    );
    const text = (label) =>
      rows.find((row) => row.children[1].textContent.trim() === label)?.children[index - 1]
        .textContent;
    return { ev: text("EV"), eq: text("EQ"), eqr: text("EQR") };
  }, column);
  return {
    texts,
    ev: Number.parseFloat(texts.ev),
    eq: Number.parseFloat(texts.eq) / 100,
    eqr: Number.parseFloat(texts.eqr) / 100,
  };
}

// The page writes EV with one decimal, EQ and EQR in percent with one; the
// engine's reach products are single precision.
function expectShown(shown, expected, who) {
  const close = (a, b, step) => Math.abs(a - b) <= step / 2 + step / 100;
  assert(
    close(shown.ev, expected.ev, 0.1) &&
      close(shown.eq, expected.eq, 0.001) &&
      close(shown.eqr, expected.eqr, 0.001),
    `${who} shows ${JSON.stringify(shown.texts)} for ${JSON.stringify(expected)}`,
  );
}

// The views of the nodes along a path, root first. The engine answers one node
// query at a time and gives a query that overlaps another (the page's own,
// after a click) a node without hands: such an answer is asked again.
function nodesAlong(browser, actions) {
  return until(
    browser,
    async () => {
      const nodes = await invoke(browser, "get_hands_from_node", { actions });
      return nodes.at(-1)?.playerAction?.canonicalRange?.length > 0 && nodes;
    },
    `the host answered no hands at ${JSON.stringify(actions)}`,
  );
}

// The figures of a column once the page has filled it.
function filledFigures(browser, column, failure) {
  return until(
    browser,
    async () => {
      const seen = await shownFigures(browser, column);
      return !Number.isNaN(seen.ev) && seen;
    },
    failure,
  );
}

export async function run(app) {
  const browser = await startKeldor(app);
  // The spot Keldor opens with, a river, solved to its default target.
  await solveFromMenu(browser);
  await waitForSolved(browser);
  const params = await invoke(browser, "get_starting_params");
  const pot = params.startingPot;
  const blocked = (i) => HANDS[i].some((c) => params.board.includes(c));
  const oopWeights = params.oopRange.map((w, i) => (blocked(i) ? 0 : w));
  const ipWeights = params.ipRange.map((w, i) => (blocked(i) ? 0 : w));

  // The page's own query for a node comes first and is shown before the
  // scenario asks: the engine answers one query at a time, and an overlap
  // would leave the page without hands.
  await chooseTab(browser, "Ranges");
  const oopShown = await filledFigures(browser, 1, "the out-of-position column stayed empty");
  const [root] = await nodesAlong(browser, []);
  const oop = rangeFigures(root.playerAction, oopWeights, ipWeights, pot);
  expectShown(oopShown, oop, "out of position at the root");

  // In position after a check: the out-of-position range is what checked.
  await chooseAction(browser, "Check");
  const check = root.playerAction.actions.findIndex((action) => action.action === 1);
  const checked = root.playerAction.canonicalRange.map(
    (entry, i) => oopWeights[i] * (entry.strategies[check]?.weight ?? 0),
  );
  await settle(browser);
  const ipShown = await filledFigures(browser, 3, "the in-position column stayed empty");
  const [, { playerAction: ipNode }] = await nodesAlong(browser, [check]);
  const ip = rangeFigures(ipNode, ipWeights, checked, pot);
  expectShown(ipShown, ip, "in position after the check");
}
