import { useState } from "react";
import { useAppSelector } from "../../app/hooks";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { selectPostFlopStartingParams, selectStartingParamsLoaded } from "../../app/solverSlice";

export interface ParamsEditor {
  params: IPostFlopStartingParameters;
  /**
   * Counts the reloads from the store. A field keyed by it shows the stored number afresh, even
   * when the number is the one its typed text stood for ("007" shows 7 once built).
   */
  revision: number;
  update: (changes: Partial<IPostFlopStartingParameters>) => void;
}

/**
 * The menu's working copy of the spot. It is loaded from the store once the host's spot has
 * arrived and again each time the menu opens, so abandoned edits are lost. A build that fails
 * puts the shown tree's spot back in the store while the menu stays open: the copy keeps what the
 * user typed, to be corrected and built again.
 */
export function useWorkingParams(open: boolean): ParamsEditor {
  const stored = useAppSelector(selectPostFlopStartingParams);
  const loaded = useAppSelector(selectStartingParamsLoaded);
  const [params, setParams] = useState(stored);
  const [revision, setRevision] = useState(0);
  const [source, setSource] = useState({ loaded, open });
  if (source.loaded !== loaded || source.open !== open) {
    setSource({ loaded, open });
    if (open) {
      setParams(stored);
      setRevision(revision + 1);
    }
  }
  return {
    params,
    revision,
    update: (changes) => {
      setParams((current) => ({ ...current, ...changes }));
    },
  };
}
