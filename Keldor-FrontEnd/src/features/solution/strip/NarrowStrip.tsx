import { useCallback, useEffect, useRef, useState } from "react";
import { useAppSelector } from "../../../app/hooks";
import { isChanceNode, isPlayerNode } from "../../../app/hostTypes";
import {
  selectActiveGameNodeIdx,
  selectGameNodeActionIdxHistory,
  selectGameNodes,
  selectPostFlopStartingParams,
} from "../../../app/solverSlice";
import { useChancePicker } from "./chancePicker";
import { ChancePicker } from "./ChancePicker";
import { Chevron } from "./Chevron";
import { NodeChip } from "./NodeChip";
import styles from "./NarrowStrip.module.css";
import { StripCards } from "./StripCards";
import { useEscape } from "../ui/useEscape";
import { revealChild, useStripScroll } from "./useStripScroll";
import { useStripActions } from "./useStripActions";

function NodeList({ onClose, onPick }: { onClose: () => void; onPick: (index: number) => void }) {
  const nodes = useAppSelector(selectGameNodes);
  const path = useAppSelector(selectGameNodeActionIdxHistory);
  const activeIdx = useAppSelector(selectActiveGameNodeIdx);
  const ref = useRef<HTMLDivElement>(null);
  useEscape(true, onClose);

  useEffect(() => {
    const el = ref.current;
    el?.scrollTo({ top: el.scrollHeight });
  }, [nodes]);

  // The list opens on the last node: only a later change of the active node centres it.
  const shownIdx = useRef(activeIdx);
  useEffect(() => {
    if (shownIdx.current === activeIdx) return;
    shownIdx.current = activeIdx;
    const el = ref.current;
    const child = el?.children[activeIdx] as HTMLElement | undefined;
    if (el && child)
      el.scrollTo({
        top: child.offsetTop - (el.clientHeight - child.offsetHeight) / 2,
        behavior: "smooth",
      });
  }, [activeIdx]);

  return (
    <div className={styles.list}>
      <div ref={ref} className={styles.listScroller}>
        <StripCards nodes={nodes} path={path} activeIdx={activeIdx} onPick={onPick} />
      </div>
      <button type="button" className={styles.closeList} aria-label="Close" onClick={onClose}>
        <svg width="12" height="8" viewBox="0 0 12 8" aria-hidden="true">
          <path d="M1 7l5-5 5 5" stroke="currentColor" strokeWidth="2" fill="none" />
        </svg>
      </button>
    </div>
  );
}

/** The narrow layout's strip of chips, with the node list dropping down under it. */
export function NarrowStrip() {
  const nodes = useAppSelector(selectGameNodes);
  const path = useAppSelector(selectGameNodeActionIdxHistory);
  const activeIdx = useAppSelector(selectActiveGameNodeIdx);
  const { board } = useAppSelector(selectPostFlopStartingParams);
  const { onSelect } = useStripActions();
  const { ref, step, startHover, stopHover } = useStripScroll();
  const picker = useChancePicker(board, nodes, path, true);
  const { openAt } = picker;
  const [listOpen, setListOpen] = useState(false);

  useEffect(() => {
    revealChild(ref.current, activeIdx, "centre");
  }, [ref, activeIdx]);

  const onChip = useCallback(
    (index: number) => {
      const node = nodes[index];
      if (isChanceNode(node)) openAt(index);
      else if (isPlayerNode(node) && index !== activeIdx) onSelect(index);
      else setListOpen(true);
    },
    [nodes, activeIdx, onSelect, openAt],
  );

  const chevron = { onStep: step, onHoverStart: startHover, onHoverEnd: stopHover };
  return (
    <div className={styles.wrap}>
      <div className={styles.strip}>
        <Chevron direction={-1} {...chevron} />
        <div
          ref={ref}
          className={styles.scroller}
          data-testid="node-strip"
          onClick={() => {
            setListOpen(true);
          }}
        >
          {nodes.map((node, i) => (
            <NodeChip
              key={i}
              index={i}
              node={node}
              active={i === activeIdx}
              chosen={path[i]}
              onClick={onChip}
            />
          ))}
        </div>
        <Chevron direction={1} {...chevron} />
      </div>
      {listOpen && (
        <NodeList
          onClose={() => {
            setListOpen(false);
          }}
          onPick={openAt}
        />
      )}
      <ChancePicker picker={picker} narrow />
    </div>
  );
}
