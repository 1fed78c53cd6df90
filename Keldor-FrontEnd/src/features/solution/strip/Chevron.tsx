import styles from "./Chevrons.module.css";

interface ChevronProps {
  direction: -1 | 1;
  onStep: (direction: -1 | 1) => void;
  onHoverStart: (direction: -1 | 1) => void;
  onHoverEnd: () => void;
}

export function Chevron({ direction, onStep, onHoverStart, onHoverEnd }: ChevronProps) {
  return (
    <button
      type="button"
      className={styles.chevron}
      aria-label={direction < 0 ? "Scroll left" : "Scroll right"}
      onClick={() => {
        onStep(direction);
      }}
      onMouseEnter={() => {
        onHoverStart(direction);
      }}
      onMouseLeave={onHoverEnd}
    >
      <svg width="8" height="12" viewBox="0 0 8 12" aria-hidden="true">
        <path
          d={direction < 0 ? "M7 1L2 6l5 5" : "M1 1l5 5-5 5"}
          stroke="currentColor"
          strokeWidth="2"
          fill="none"
        />
      </svg>
    </button>
  );
}
