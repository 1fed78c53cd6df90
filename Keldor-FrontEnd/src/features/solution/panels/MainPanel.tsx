import { lazy, Suspense } from "react";
import { useTranslation } from "react-i18next";
import { useHandFocus } from "../hooks";
import { MatrixControls } from "../matrix/MatrixControls";
import { Select } from "../ui/Select";
import { TabStrip } from "../ui/TabStrip";
import type { ChartMode, MainOption } from "../viewSlice";
import { useSolutionView } from "../viewState";
import { ActiveMatrix } from "./ActiveMatrix";
import styles from "./MainPanel.module.css";
import panel from "./Panel.module.css";
import { RangeCompare } from "./RangeCompare";

// The chart library loads with the first look at the chart, not with the page.
const LazyEquityChart = lazy(() =>
  import("../chart/EquityChart").then(({ EquityChart }) => ({ default: EquityChart })),
);

function EquityChart() {
  return (
    <Suspense>
      <LazyEquityChart />
    </Suspense>
  );
}

const OPTIONS: readonly MainOption[] = ["HAND_MATRIX", "EQUITY_CHART", "RANGE_COMPARE"];
const CHART_MODES: readonly ChartMode[] = ["EV", "EQ", "EQR"];

function ChartControls() {
  const { t } = useTranslation();
  const [{ chartMode }, update] = useSolutionView();
  const labels = {
    EV: t("common.expectedValue"),
    EQ: t("common.equity"),
    EQR: t("common.equityRealization"),
  };
  return (
    <Select
      className={styles.chartMode}
      label={t("common.expectedValue")}
      options={CHART_MODES.map((mode) => ({ value: mode, label: labels[mode] }))}
      value={chartMode}
      onChange={(mode) => {
        update({ chartMode: mode });
      }}
    />
  );
}

/** "Reset" clears the locked class; it does nothing while none is locked. */
export function ResetLink() {
  const { t } = useTranslation();
  const { locked, onPress } = useHandFocus();
  return (
    <button
      type="button"
      className={panel.link}
      disabled={locked === null}
      onClick={() => {
        onPress(null);
      }}
    >
      {t("panelControls.mainPanel.reset")}
    </button>
  );
}

/** "Hands", "Equities", "Ranges"; choosing one also clears the locked class. */
export function MainOptionTabs({
  onRanges,
  width = "100%",
  testId,
}: {
  onRanges?: () => void;
  width?: number | string;
  testId?: string;
}) {
  const { t } = useTranslation();
  const [{ mainOption }, update] = useSolutionView();
  const { onPress } = useHandFocus();
  const labels = {
    HAND_MATRIX: t("panelControls.mainPanel.hands"),
    EQUITY_CHART: t("panelControls.mainPanel.equities"),
    RANGE_COMPARE: t("panelControls.mainPanel.ranges"),
  };
  return (
    <TabStrip
      width={width}
      testId={testId}
      options={OPTIONS.map((value) => ({ value, label: labels[value] }))}
      value={mainOption}
      onChange={(value) => {
        onPress(null);
        if (value === "RANGE_COMPARE" && onRanges) onRanges();
        else update({ mainOption: value });
      }}
    />
  );
}

function Content({ option, gap }: { option: MainOption; gap: number }) {
  if (option === "EQUITY_CHART") return <EquityChart />;
  if (option === "RANGE_COMPARE") return <RangeCompare />;
  return <ActiveMatrix gap={gap} />;
}

/** The wide layout's main panel: the three options slide sideways, only the shown one is drawn. */
export function MainPanel() {
  const [{ mainOption }] = useSolutionView();
  const index = OPTIONS.indexOf(mainOption);
  return (
    <div className={panel.panel}>
      <div className={panel.tabs}>
        <div className={styles.controls} style={{ minWidth: 210 }}>
          {mainOption === "EQUITY_CHART" ? <ChartControls /> : <MatrixControls />}
        </div>
        <div className={styles.right} style={{ width: 335 }}>
          {/* "Reset" takes what its text needs; the tabs share the rest. */}
          <MainOptionTabs width="auto" testId="main-options" />
          <ResetLink />
        </div>
      </div>
      <div className={styles.slider}>
        <div className={styles.track} style={{ transform: `translateX(${-index * (100 / 3)}%)` }}>
          {OPTIONS.map((option) => (
            <div key={option} className={styles.slot}>
              {option === mainOption && <Content option={option} gap={4} />}
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}

/** The narrow layout's main panel: the matrix or the chart, with its controls and "Reset". */
export function NarrowMainPanel() {
  const [{ mainOption }] = useSolutionView();
  const chart = mainOption === "EQUITY_CHART";
  return (
    <div className={panel.panel}>
      <div className={panel.tabs}>
        <div className={styles.controls} style={{ minWidth: 210 }}>
          {chart ? <ChartControls /> : <MatrixControls />}
        </div>
        <div className={styles.right} style={{ minWidth: 50 }}>
          <ResetLink />
        </div>
      </div>
      <div className={styles.single}>{chart ? <EquityChart /> : <ActiveMatrix gap={2} />}</div>
    </div>
  );
}
