import type { GameNode, HandEntry, PlayerActionsNode } from "../../app/hostTypes";
import { classCombos, NUM_OF_CLASSES } from "../../app/cards";
import { isPlayerNode } from "../../app/hostTypes";
import { actionColors } from "../../theme/actions";

export interface PlayerNodes {
  oop?: PlayerActionsNode;
  ip?: PlayerActionsNode;
}

/** Each player's latest node at or before the active one: what that player's range looks like now. */
export function latestPlayerNodes(nodes: readonly GameNode[], activeIdx: number): PlayerNodes {
  const found: PlayerNodes = {};
  for (let i = Math.min(activeIdx, nodes.length - 1); i >= 0; i--) {
    const node = nodes[i];
    if (!isPlayerNode(node)) continue;
    if (node.player === 0) found.oop ??= node;
    else found.ip ??= node;
  }
  return found;
}

// Per-node derived tables, computed once per node object: nodes are replaced, never mutated.
function cachedPerNode<T>(compute: (node: PlayerActionsNode) => T) {
  const cache = new WeakMap<PlayerActionsNode, T>();
  return (node: PlayerActionsNode): T => {
    let value = cache.get(node);
    if (value === undefined) {
      value = compute(node);
      cache.set(node, value);
    }
    return value;
  };
}

/** The colours of a node's actions, one array per node so that memoised views keep it. */
export const nodeActionColors = cachedPerNode((node) => actionColors(node.actions));

/** The highest combination EV of the node (bars of EV divide by it). */
export const maxCombinationEv = cachedPerNode((node) => {
  let max = -Infinity;
  for (const entry of node.canonicalRange) {
    const ev = entry.equities.ev;
    if (ev !== null && ev > max) max = ev;
  }
  return max === -Infinity ? 0 : max;
});

/** The combination entries of every hand class, in combination order. */
export const combinationsByClass = cachedPerNode((node): readonly (readonly HandEntry[])[] =>
  Array.from({ length: NUM_OF_CLASSES }, (_, hand) =>
    classCombos(hand).flatMap((i) => node.canonicalRange[i] ?? []),
  ),
);
