import { useCallback, useState } from "react";
import { isChanceNode, type GameNode } from "../../../app/hostTypes";

/**
 * Cards the one-card picker refuses: the board and the card dealt at the latest chance node at or
 * before the one last opened (the strip's start when none was), so the river picker blocks the turn.
 */
export function pickerBlockedCards(
  board: readonly number[],
  nodes: readonly GameNode[],
  path: readonly number[],
  lastOpened: number | null,
): number[] {
  for (let i = Math.min(lastOpened ?? 0, nodes.length - 1); i >= 0; i--) {
    if (!isChanceNode(nodes[i])) continue;
    const card = path[i];
    return card === undefined ? [...board] : [...board, card];
  }
  return [...board];
}

interface PickerState {
  open: boolean;
  /** The chance node a chosen card goes to. */
  editing: number | null;
  lastOpened: number | null;
  blocked: number[];
}

/**
 * The one-card picker of a node strip. When the number of nodes changes, the blocked cards are
 * worked out again and, if the strip now ends in a chance node, the picker opens on it by itself.
 * `everyChange` also refreshes the blocked cards whenever the node list is replaced (the narrow
 * layout's rule); it never reopens a picker the user closed while the same nodes are refreshed.
 */
export function useChancePicker(
  board: readonly number[],
  nodes: readonly GameNode[],
  path: readonly number[],
  everyChange: boolean,
) {
  const [state, setState] = useState<PickerState>({
    open: false,
    editing: null,
    lastOpened: null,
    blocked: [...board],
  });
  const [seen, setSeen] = useState(nodes);
  if (seen !== nodes && (everyChange || seen.length !== nodes.length)) {
    setSeen(nodes);
    const blocked = pickerBlockedCards(board, nodes, path, state.lastOpened);
    const last = nodes.length - 1;
    setState(
      seen.length !== nodes.length && isChanceNode(nodes[last])
        ? { open: true, editing: last, lastOpened: last, blocked }
        : { ...state, blocked },
    );
  }
  const openAt = useCallback((index: number) => {
    setState((s) => ({ ...s, open: true, editing: index, lastOpened: index }));
  }, []);
  const close = useCallback(() => {
    setState((s) => ({ ...s, open: false }));
  }, []);
  return { ...state, openAt, close };
}
