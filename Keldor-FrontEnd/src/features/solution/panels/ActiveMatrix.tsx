import { useAppSelector } from "../../../app/hooks";
import { selectActiveGameNode } from "../../../app/solverSlice";
import { useHandFocus } from "../hooks";
import { HandMatrix } from "../matrix/HandMatrix";
import { useSolutionView } from "../viewState";

/** The hand matrix of the active node, in the shared mode and view. */
export function ActiveMatrix({ gap }: { gap: number }) {
  const node = useAppSelector(selectActiveGameNode);
  const [{ matrixMode, matrixView }] = useSolutionView();
  const { hovered, locked, onHover, onPress } = useHandFocus();
  return (
    <HandMatrix
      node={node}
      mode={matrixMode}
      view={matrixView}
      gap={gap}
      hovered={hovered}
      locked={locked}
      onHover={onHover}
      onPress={onPress}
    />
  );
}
