import { useCallback } from "react";
import { useController } from "../../../app/ControllerContext";

/** What a click on the strip asks of the controller; stable so memoised cards stay put. */
export function useStripActions() {
  const controller = useController();
  const onSelect = useCallback(
    (index: number) => {
      void controller.setGameNodeActive(index);
    },
    [controller],
  );
  const onAction = useCallback(
    (index: number, choice: number) => {
      void controller.actionOrChanceUpdated(index, choice);
    },
    [controller],
  );
  return { onSelect, onAction };
}
