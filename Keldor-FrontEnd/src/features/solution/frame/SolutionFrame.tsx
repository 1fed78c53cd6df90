import type { ReactNode } from "react";
import { useAppSelector } from "../../../app/hooks";
import { selectExitFlag, selectStartingParamsLoaded } from "../../../app/solverSlice";
import { breakpoints } from "../../../theme/colors";
import { useWindowSize } from "../hooks";
import { OpenSetUpProvider } from "../viewState";
import { NarrowLayout } from "./NarrowLayout";
import { HeightNotice, LoadingOverlay, UpdateOverlay } from "./Overlays";
import styles from "./SolutionFrame.module.css";
import { TitleBar } from "./TitleBar";
import { WideLayout } from "./WideLayout";

interface SolutionFrameProps {
  onOpenSetUp: () => void;
  /** The set-up menu, drawn over the frame. */
  children?: ReactNode;
}

/**
 * The window's page: title bar, the wide or narrow layout for its width, and the overlays. The
 * layout waits for the host's spot and tree (the set-up menu shows that it waits): the page's own
 * spot would stand in for a tree the host may hold, solved or being solved.
 */
export function SolutionFrame({ onOpenSetUp, children }: SolutionFrameProps) {
  const { width, height } = useWindowSize();
  const wide = width >= breakpoints.wideMinWidth;
  const loaded = useAppSelector(selectStartingParamsLoaded);
  const training = !useAppSelector(selectExitFlag);
  return (
    <OpenSetUpProvider onOpenSetUp={onOpenSetUp}>
      {height < breakpoints.minHeight ? (
        <HeightNotice />
      ) : (
        // While a spot trains its figures change every second; they then change at once, since
        // their fades and slides would keep the window drawing and leave the user waiting.
        <div className={styles.frame} data-training={training || undefined}>
          <TitleBar width={width} />
          {loaded && (wide ? <WideLayout height={height} /> : <NarrowLayout />)}
          {children}
          <LoadingOverlay />
          <UpdateOverlay />
        </div>
      )}
    </OpenSetUpProvider>
  );
}
