import { isChanceNode, isPlayerNode, type GameNode } from "../../../app/hostTypes";
import { ChanceCard, TerminalCard } from "./ChanceCard";
import { PlayerCard } from "./PlayerCard";
import { useStripActions } from "./useStripActions";

interface StripCardsProps {
  nodes: readonly GameNode[];
  path: readonly number[];
  activeIdx: number;
  onPick: (index: number) => void;
}

/** One card per node of the strip, in order. */
export function StripCards({ nodes, path, activeIdx, onPick }: StripCardsProps) {
  const { onSelect, onAction } = useStripActions();
  return nodes.map((node, i) => {
    if (isPlayerNode(node))
      return (
        <PlayerCard
          key={i}
          index={i}
          node={node}
          active={i === activeIdx}
          chosen={path[i]}
          onSelect={onSelect}
          onAction={onAction}
        />
      );
    if (isChanceNode(node))
      return <ChanceCard key={i} index={i} node={node} card={path[i]} onPick={onPick} />;
    return <TerminalCard key={i} />;
  });
}
