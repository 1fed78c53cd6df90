import { useRef } from "react";
import { classAtCell, className } from "../../app/cards";
import { classWeight, paintClass, strokeMode, type StrokeMode } from "./rangePainting";
import styles from "./RangeSelector.module.css";

interface RangeMatrixProps {
  weights: number[];
  weight: number;
  onPaint: (update: (weights: number[]) => number[]) => void;
  onFocus: (handClass: number) => void;
}

interface Stroke {
  mode: StrokeMode;
  painted: Set<number>;
}

const CELLS = [...Array(169).keys()].map((i) => classAtCell(Math.floor(i / 13), i % 13));

/**
 * The 13 x 13 class matrix. A press starts a stroke whose mode comes from the pressed class;
 * every class the pointer enters during the stroke is painted once.
 */
export function RangeMatrix({ weights, weight, onPaint, onFocus }: RangeMatrixProps) {
  const stroke = useRef<Stroke | null>(null);

  const paint = (handClass: number) => {
    const current = stroke.current;
    if (!current || current.painted.has(handClass)) return;
    current.painted.add(handClass);
    onPaint((before) => paintClass(before, handClass, current.mode, weight));
    onFocus(handClass);
  };
  const end = () => {
    stroke.current = null;
  };

  return (
    <div
      className={styles.matrix}
      onPointerUp={end}
      onPointerLeave={end}
      onPointerCancel={end}
      onTouchEnd={end}
      onTouchCancel={end}
    >
      {CELLS.map((handClass) => {
        const classW = classWeight(weights, handClass);
        return (
          <div
            key={handClass}
            className={styles.cell}
            data-class={handClass}
            onPointerDown={(e) => {
              // A touch captures the pointer to the first cell; release it so that the finger
              // paints every cell it crosses.
              e.currentTarget.releasePointerCapture(e.pointerId);
              stroke.current = { mode: strokeMode(weights, handClass, weight), painted: new Set() };
              paint(handClass);
            }}
            onPointerEnter={() => {
              paint(handClass);
            }}
          >
            <div className={styles.fill} style={{ height: `${classW * 100}%` }} />
            <span className={styles.name}>{className(handClass)}</span>
            <span className={styles.value}>{Math.round(classW * 100)}</span>
          </div>
        );
      })}
    </div>
  );
}
