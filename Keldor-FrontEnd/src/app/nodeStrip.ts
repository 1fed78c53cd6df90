import type { GameNode, IPostFlopStartingParameters, NodeView } from "./hostTypes";

/**
 * Turns the host's node views along `path` into the node strip: each player node learns the
 * acting player's stack, each chance node the pot and the street it deals.
 */
export function toGameNodes(
  views: NodeView[],
  path: readonly number[],
  params: Pick<IPostFlopStartingParameters, "startingPot" | "effectiveStack" | "board">,
): GameNode[] {
  let pot = params.startingPot;
  const stacks = [params.effectiveStack, params.effectiveStack];
  let chances = 0;
  return views.map((view, i): GameNode => {
    if ("playerAction" in view) {
      const node = view.playerAction;
      const player = node.player === 1 ? 1 : 0;
      const choice = path[i];
      const bet = choice === undefined ? 0 : (node.actions[choice]?.bet ?? 0);
      const stack = stacks[player] ?? 0;
      pot += bet;
      stacks[player] = stack - bet;
      return { ...node, stack };
    }
    if ("chance" in view) {
      const round = chances + params.board.length <= 3 ? "Turn" : "River";
      chances += 1;
      return { kind: 1, pot, round };
    }
    return { kind: 2 };
  });
}
