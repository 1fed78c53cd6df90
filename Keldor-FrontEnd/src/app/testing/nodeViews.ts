import { placeholderRoot } from "../defaults";
import type { NodeView, PlayerActionsNode } from "../hostTypes";

/** A player node view with the given player and bet sizes of its actions. */
export function playerView(player: number, bets: number[] = [0, 0, 0]): NodeView {
  const node: PlayerActionsNode = {
    ...placeholderRoot(),
    player,
    playerString: player === 0 ? "OOP" : "IP",
    stack: 0,
    actions: bets.map((bet) => ({ action: bet ? 3 : 1, bet, combos: 0 })),
  };
  return { playerAction: node };
}

export const chanceView = (): NodeView => ({ chance: { kind: 1 } });
export const terminalView = (): NodeView => ({ terminal: { kind: 2 } });
