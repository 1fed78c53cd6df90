import { isCardValue } from "./cards";
import { isChanceNode, isPlayerNode } from "./hostTypes";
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

/**
 * Whether the strip offers `path[i]` at node i: one of the actions of a player node, or at a
 * chance node a card that neither the board nor an earlier chance node of the path holds.
 */
export function offersChoice(
  nodes: readonly GameNode[],
  path: readonly number[],
  i: number,
  board: readonly number[],
): boolean {
  const node = nodes[i];
  const choice = path[i];
  if (choice === undefined || !Number.isInteger(choice) || choice < 0) return false;
  if (isPlayerNode(node)) return choice < node.actions.length;
  if (!isChanceNode(node)) return false;
  const dealt = path.slice(0, i).filter((_, j) => isChanceNode(nodes[j]));
  return isCardValue(choice) && !board.includes(choice) && !dealt.includes(choice);
}
