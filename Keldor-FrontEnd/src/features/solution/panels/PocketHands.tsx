import { useRef } from "react";
import { useTranslation } from "react-i18next";
import { useAppSelector } from "../../../app/hooks";
import { selectActiveGameNode, selectFocusedIsomorphicHand } from "../../../app/solverSlice";
import { useElementSize } from "../hooks";
import { combinationsByClass, maxCombinationEv, nodeActionColors } from "../nodes";
import { TabStrip } from "../ui/TabStrip";
import type { PocketView } from "../viewSlice";
import { useSolutionView } from "../viewState";
import { HandsTable } from "./HandsTable";
import styles from "./Panel.module.css";
import { Squares } from "./Squares";

/** The combinations of the locked (else last hovered) class at the active node. */
export function PocketHands() {
  const { t } = useTranslation();
  const node = useAppSelector(selectActiveGameNode);
  const focused = useAppSelector(selectFocusedIsomorphicHand);
  const [{ pocketView, matrixMode }, update] = useSolutionView();
  const body = useRef<HTMLDivElement>(null);
  const { width } = useElementSize(body);
  const combos = node ? combinationsByClass(node)[focused] : undefined;
  const options: { value: PocketView; label: string }[] = [
    { value: "SQUARES", label: t("panelControls.pocketHands.squares") },
    { value: "TABLE", label: t("panelControls.pocketHands.handsTable") },
  ];
  return (
    <div className={styles.panel}>
      <div className={styles.tabs}>
        <TabStrip
          width={265}
          options={options}
          value={pocketView}
          onChange={(value) => {
            update({ pocketView: value });
          }}
        />
      </div>
      <div ref={body} className={styles.body}>
        {node &&
          combos &&
          (pocketView === "SQUARES" ? (
            <Squares
              combos={combos}
              actions={node.actions}
              colors={nodeActionColors(node)}
              mode={matrixMode}
              maxEv={maxCombinationEv(node)}
              width={width}
            />
          ) : (
            <HandsTable
              combos={combos}
              actions={node.actions}
              colors={nodeActionColors(node)}
              maxEv={maxCombinationEv(node)}
            />
          ))}
      </div>
    </div>
  );
}
