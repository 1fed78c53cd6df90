import { createSlice, type PayloadAction } from "@reduxjs/toolkit";
import type { IPostFlopStartingParameters } from "../../app/hostTypes";
import { treeResumed } from "../../app/solverSlice";

/**
 * The set-up menu: whether it is open and the spot as edited in it. It lives in the store so that
 * the page keeps both through a reload, which the user did not choose.
 */
export interface SetUpState {
  /** Open when the page starts. */
  open: boolean;
  /**
   * The spot as edited since the menu opened, in page units; null: nothing edited yet, the menu
   * shows the store's spot.
   */
  edited: IPostFlopStartingParameters | null;
}

const initialSetUp: SetUpState = { open: true, edited: null };

export const setUpSlice = createSlice({
  name: "setUp",
  initialState: initialSetUp,
  reducers: {
    /** Opening loads the store's spot afresh: edits abandoned by a close stay lost. */
    setUpOpened() {
      return { open: true, edited: null };
    },
    setUpClosed() {
      return { open: false, edited: null };
    },
    /** `base`: the spot the menu shows, which a first edit starts from. */
    setUpEdited(
      state,
      action: PayloadAction<{
        base: IPostFlopStartingParameters;
        changes: Partial<IPostFlopStartingParameters>;
      }>,
    ) {
      const { base, changes } = action.payload;
      state.edited = { ...(state.edited ?? base), ...changes };
    },
    /** The menu as the page left it: open, with the spot it showed. */
    setUpRestored(_, action: PayloadAction<IPostFlopStartingParameters>) {
      return { open: true, edited: action.payload };
    },
  },
  extraReducers: (builder) => {
    // A page loaded again over a tree shows the tree, unless it came back to the menu left open:
    // nothing can be edited before, so a spot in the menu then is the one the page left there.
    builder.addCase(treeResumed, (state) => {
      if (state.edited === null) state.open = false;
    });
  },
  selectors: {
    selectSetUpOpen: (state) => state.open,
    selectEditedParams: (state) => state.edited,
  },
});

export const { setUpOpened, setUpClosed, setUpEdited, setUpRestored } = setUpSlice.actions;
export const { selectSetUpOpen, selectEditedParams } = setUpSlice.selectors;
