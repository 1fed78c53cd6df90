import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Sheet } from "../../setup/Sheet";
import { NarrowGameInfo } from "../info/NarrowGameInfo";
import { SolveButtons } from "../info/SolveButton";
import { MatrixControls } from "../matrix/MatrixControls";
import { ActionsPanel } from "../panels/ActionsPanel";
import { MadeHands } from "../panels/MadeHands";
import { MainOptionTabs, NarrowMainPanel } from "../panels/MainPanel";
import { PocketHands } from "../panels/PocketHands";
import { RangeCompare } from "../panels/RangeCompare";
import { NarrowStrip } from "../strip/NarrowStrip";
import { TabStrip } from "../ui/TabStrip";
import { useSolutionView } from "../viewState";
import type { LowerOption } from "../viewSlice";
import styles from "./NarrowLayout.module.css";

const LOWER: readonly LowerOption[] = ["POCKET_HANDS", "MADE_HANDS", "ACTIONS"];

function LowerPanel({ option }: { option: LowerOption }) {
  if (option === "MADE_HANDS") return <MadeHands evFloor={false} />;
  if (option === "ACTIONS")
    return (
      <div className={styles.actions}>
        <ActionsPanel />
      </div>
    );
  return <PocketHands />;
}

/** One column for windows narrower than 1000 px; "Ranges" opens a sheet instead of a panel. */
export function NarrowLayout() {
  const { t } = useTranslation();
  const [{ lowerOption }, update] = useSolutionView();
  const [rangesOpen, setRangesOpen] = useState(false);
  const labels = {
    POCKET_HANDS: t("panelControls.lowerPanel.pocketHands"),
    MADE_HANDS: t("panelControls.lowerPanel.madeHands"),
    ACTIONS: t("panelControls.lowerPanel.actions"),
  };
  return (
    <div className={styles.column}>
      <div className={styles.buttons}>
        <SolveButtons newWidth="30%" />
      </div>
      <NarrowGameInfo />
      <NarrowStrip />
      <div className={styles.options} data-testid="main-options">
        <MainOptionTabs
          onRanges={() => {
            setRangesOpen(true);
          }}
        />
      </div>
      <div className={styles.main} data-testid="main-panel">
        <NarrowMainPanel />
      </div>
      <TabStrip
        testId="lower-options"
        className={styles.options}
        options={LOWER.map((value) => ({ value, label: labels[value] }))}
        value={lowerOption}
        onChange={(value) => {
          update({ lowerOption: value });
        }}
      />
      <div className={styles.lower} data-testid="lower-panel">
        <LowerPanel option={lowerOption} />
      </div>
      <Sheet
        open={rangesOpen}
        label={t("panelControls.mainPanel.ranges")}
        onClose={() => {
          setRangesOpen(false);
        }}
      >
        <div className={styles.sheet}>
          <div className={styles.sheetControls}>
            <MatrixControls />
          </div>
          <RangeCompare stacked />
        </div>
      </Sheet>
    </div>
  );
}
