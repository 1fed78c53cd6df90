import { useState } from "react";
import { useAppDispatch, useAppSelector } from "../../app/hooks";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { selectPostFlopStartingParams, selectStartingParamsLoaded } from "../../app/solverSlice";
import { selectEditedParams, selectSetUpOpen, setUpEdited } from "./setUpSlice";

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
 * The menu's working copy of the spot: the store's spot until the first edit since the menu
 * opened, so the host's spot shows once it has arrived and again each time the menu opens, and
 * abandoned edits are lost. A build that fails puts the shown tree's spot back in the store while
 * the menu stays open: the copy keeps what the user typed, to be corrected and built again.
 */
export function useWorkingParams(): ParamsEditor {
  const dispatch = useAppDispatch();
  const stored = useAppSelector(selectPostFlopStartingParams);
  const edited = useAppSelector(selectEditedParams);
  const loaded = useAppSelector(selectStartingParamsLoaded);
  const open = useAppSelector(selectSetUpOpen);
  const params = edited ?? stored;
  const [revision, setRevision] = useState(0);
  const [source, setSource] = useState({ loaded, open });
  if (source.loaded !== loaded || source.open !== open) {
    setSource({ loaded, open });
    if (open) setRevision(revision + 1);
  }
  return {
    params,
    revision,
    update: (changes) => {
      dispatch(setUpEdited({ base: params, changes }));
    },
  };
}
