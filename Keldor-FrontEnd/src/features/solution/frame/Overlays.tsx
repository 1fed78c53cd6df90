import { useAppSelector } from "../../../app/hooks";
import { selectBuildingTree, selectUpdating } from "../../../app/solverSlice";
import { fixed } from "../../../theme/format";
import styles from "./Overlays.module.css";

const SPADE =
  "M50 6C38 26 12 40 12 62c0 14 11 24 24 24 6 0 11-2 14-6-1 8-4 14-10 18h20c-6-4-9-10-10-18 3 4 8 6 14 6 13 0 24-10 24-24C88 40 62 26 50 6z";

/** A spade whose white fill rises and falls under a moving wave. */
function LoadingSpade() {
  return (
    <svg className={styles.spade} viewBox="0 0 100 100" role="progressbar" aria-label="Loading">
      <defs>
        <clipPath id="loading-spade">
          <path d={SPADE} />
        </clipPath>
      </defs>
      <path d={SPADE} fill="rgba(255, 255, 255, 0.18)" />
      <g clipPath="url(#loading-spade)">
        <g className={styles.rise}>
          <path
            className={styles.wave}
            fill="#ffffff"
            d="M0 8 Q25 0 50 8 T100 8 T150 8 T200 8 V200 H0 Z"
          />
        </g>
      </g>
    </svg>
  );
}

/** Covers everything under the title bar while a tree is being built. */
export function LoadingOverlay() {
  const building = useAppSelector(selectBuildingTree);
  return building ? (
    <div className={styles.loading}>
      <LoadingSpade />
    </div>
  ) : null;
}

/** Covers the page while an update downloads and installs. */
export function UpdateOverlay() {
  const updating = useAppSelector(selectUpdating);
  return updating !== 0 ? (
    <div className={styles.update}>
      <div className={styles.spinner} />
      {fixed(updating, 0)}%
    </div>
  ) : null;
}

/** Shown instead of everything when the window is too low to use. */
export function HeightNotice() {
  return (
    <div className={styles.notice} role="alert">
      <svg width="44" height="44" viewBox="0 0 24 24" aria-hidden="true">
        <path
          d="M7 3h10a1 1 0 0 1 1 1v16a1 1 0 0 1-1 1H7a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1zm4 15h2"
          stroke="white"
          strokeWidth="1.6"
          fill="none"
        />
      </svg>
      <strong>Your device height is too small!</strong>
      <span>Please rotate your device to portrait, or resize your windows height.</span>
    </div>
  );
}
