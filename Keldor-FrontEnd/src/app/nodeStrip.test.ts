import { expect, test } from "vitest";
import { toGameNodes } from "./nodeStrip";
import { chanceView, playerView, terminalView } from "./testing/nodeViews";

const flop = { startingPot: 25, effectiveStack: 100, board: [52, 40, 34] };

test("stacks, pots and streets follow the path", () => {
  const views = [
    playerView(0, [0, 0, 10]),
    playerView(1, [0, 30]),
    chanceView(),
    playerView(0, [0, 20]),
    playerView(1, [0, 20]),
    chanceView(),
    terminalView(),
  ];
  const nodes = toGameNodes(views, [2, 1, 37, 1, 1, 9], flop);
  expect(nodes.map((n) => ("stack" in n ? n.stack : "pot" in n ? [n.pot, n.round] : "GG"))).toEqual(
    [100, 100, [65, "Turn"], 90, 70, [105, "River"], "GG"],
  );
});

test("a turn board deals the river first; nodes past the path bet nothing", () => {
  const nodes = toGameNodes([playerView(0, [0, 40]), chanceView()], [], {
    ...flop,
    board: [52, 40, 34, 26],
  });
  expect(nodes[1]).toEqual({ kind: 1, pot: 25, round: "River" });
});
