import styles from "./RangeSelector.module.css";

interface TopPercentSliderProps {
  lo: number;
  hi: number;
  onChange: (lo: number, hi: number) => void;
}

/** Two thumbs over 0..100 %, the left one kept at least 1 below the right one. */
export function TopPercentSlider({ lo, hi, onChange }: TopPercentSliderProps) {
  const loPct = Math.round(lo * 100);
  const hiPct = Math.round(hi * 100);
  return (
    <div className={styles.top}>
      <div className={styles.topLabels}>
        <span>{loPct}%</span>
        <span>{hiPct}%</span>
      </div>
      <div className={styles.dual}>
        <div className={styles.track} style={{ left: `${loPct}%`, right: `${100 - hiPct}%` }} />
        <input
          type="range"
          min={0}
          max={100}
          value={loPct}
          aria-label="Lowest percent"
          onChange={(e) => {
            onChange(Math.min(Number(e.target.value), hiPct - 1) / 100, hi);
          }}
        />
        <input
          type="range"
          min={0}
          max={100}
          value={hiPct}
          aria-label="Highest percent"
          onChange={(e) => {
            onChange(lo, Math.max(Number(e.target.value), loPct + 1) / 100);
          }}
        />
      </div>
    </div>
  );
}
