import { useEffect } from "react";
import { useAppSelector } from "../../../app/hooks";
import {
  selectActiveGameNodeIdx,
  selectGameNodeActionIdxHistory,
  selectGameNodes,
  selectPostFlopStartingParams,
} from "../../../app/solverSlice";
import { GameInfo } from "../info/GameInfo";
import { useChancePicker } from "./chancePicker";
import { ChancePicker } from "./ChancePicker";
import { Chevron } from "./Chevron";
import styles from "./NodeStrip.module.css";
import { StripCards } from "./StripCards";
import { revealChild, useStripScroll } from "./useStripScroll";

/** The wide layout's strip: game info, then the nodes of the current path from the root. */
export function NodeStrip({ height, windowHeight }: { height: number; windowHeight: number }) {
  const nodes = useAppSelector(selectGameNodes);
  const path = useAppSelector(selectGameNodeActionIdxHistory);
  const activeIdx = useAppSelector(selectActiveGameNodeIdx);
  const { board } = useAppSelector(selectPostFlopStartingParams);
  const { ref, step, startHover, stopHover } = useStripScroll();
  const picker = useChancePicker(board, nodes, path, false);

  useEffect(() => {
    revealChild(ref.current, activeIdx, "margin");
  }, [ref, activeIdx]);

  useEffect(() => {
    const timer = window.setTimeout(() => {
      const el = ref.current;
      el?.scrollTo({ left: el.scrollWidth, behavior: "smooth" });
    }, 50);
    return () => {
      window.clearTimeout(timer);
    };
  }, [ref, nodes.length]);

  const chevron = { onStep: step, onHoverStart: startHover, onHoverEnd: stopHover };
  return (
    <div className={styles.strip} style={{ height }}>
      <GameInfo windowHeight={windowHeight} />
      <Chevron direction={-1} {...chevron} />
      <div ref={ref} className={styles.scroller} data-testid="node-strip">
        <StripCards nodes={nodes} path={path} activeIdx={activeIdx} onPick={picker.openAt} />
      </div>
      <Chevron direction={1} {...chevron} />
      <ChancePicker picker={picker} />
    </div>
  );
}
