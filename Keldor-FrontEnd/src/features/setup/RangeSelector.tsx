import { useState } from "react";
import { useTranslation } from "react-i18next";
import { ComboPanel } from "./ComboPanel";
import { RangeMatrix } from "./RangeMatrix";
import { topPercentWeights } from "./rangePainting";
import { Sheet } from "./Sheet";
import { TopPercentSlider } from "./TopPercentSlider";
import styles from "./RangeSelector.module.css";

interface RangeSelectorProps {
  open: boolean;
  /** The player's 1326 weights. */
  range: readonly number[];
  onContinue: (weights: number[]) => void;
  onClose: () => void;
  narrow: boolean;
}

/** Paints a range on the hand matrix, by class or by combination, or as a top percentage. */
export function RangeSelector({ open, range, onContinue, onClose, narrow }: RangeSelectorProps) {
  const { t } = useTranslation();
  const [weights, setWeights] = useState<number[]>([...range]);
  const [weight, setWeight] = useState(1);
  const [focused, setFocused] = useState(0);
  const [top, setTop] = useState<[number, number]>([0, 1]);
  const [wasOpen, setWasOpen] = useState(open);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) {
      setWeights([...range]);
      setTop([0, 1]);
    }
  }

  const changeTop = (lo: number, hi: number) => {
    setTop([lo, hi]);
    setWeights(topPercentWeights(lo, hi, weight));
  };

  return (
    <Sheet open={open} onClose={onClose} label={t("setUpMenu.playerSettings.selectRange")}>
      <div className={narrow ? styles.narrow : styles.wide}>
        <RangeMatrix weights={weights} weight={weight} onPaint={setWeights} onFocus={setFocused} />
        <div className={styles.side}>
          <label className={styles.slider}>
            <span>
              {t("rangeSelector.weight")} <b>{Math.round(weight * 100)}%</b>
            </span>
            <input
              type="range"
              min={0}
              max={100}
              step={1}
              value={Math.round(weight * 100)}
              onChange={(e) => {
                setWeight(Number(e.target.value) / 100);
              }}
            />
          </label>
          <TopPercentSlider lo={top[0]} hi={top[1]} onChange={changeTop} />
          <ComboPanel
            handClass={focused}
            weights={weights}
            weight={weight}
            columns={narrow ? 3 : 4}
            onChange={setWeights}
          />
          <div className={styles.buttons}>
            <button
              type="button"
              className={styles.clear}
              onClick={() => {
                setWeights(Array<number>(weights.length).fill(0));
              }}
            >
              {t("buttons.clear")}
            </button>
            <button
              type="button"
              className={styles.continue}
              onClick={() => {
                onContinue(weights);
              }}
            >
              {t("buttons.continue")}
            </button>
          </div>
        </div>
      </div>
    </Sheet>
  );
}
