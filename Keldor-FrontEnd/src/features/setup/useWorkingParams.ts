import { useState } from "react";
import { useAppSelector } from "../../app/hooks";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { selectPostFlopStartingParams } from "../../app/solverSlice";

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
 * The menu's working copy of the spot. It follows the store whenever the stored spot changes and
 * is reloaded from it each time the menu opens, so abandoned edits are lost.
 */
export function useWorkingParams(open: boolean): ParamsEditor {
  const stored = useAppSelector(selectPostFlopStartingParams);
  const [params, setParams] = useState(stored);
  const [revision, setRevision] = useState(0);
  const [source, setSource] = useState({ stored, open });
  if (source.stored !== stored || source.open !== open) {
    setSource({ stored, open });
    if (source.stored !== stored || open) {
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
