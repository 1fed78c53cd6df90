import "./theme/global.css";
import type { CSSProperties } from "react";
import { useAppDispatch } from "./app/hooks";
import { SetUpMenu } from "./features/setup/SetUpMenu";
import { setUpOpened } from "./features/setup/setUpSlice";
import { SolutionFrame } from "./features/solution/frame/SolutionFrame";
import { themeVariables } from "./theme/colors";

const themeStyle = themeVariables() as CSSProperties;

/**
 * The page: the solution frame, with the set-up menu over it (open when the page starts, unless the
 * host already holds a tree; "New" opens it again).
 */
export function App() {
  const dispatch = useAppDispatch();
  return (
    <div style={themeStyle}>
      <SolutionFrame
        onOpenSetUp={() => {
          dispatch(setUpOpened());
        }}
      >
        <SetUpMenu />
      </SolutionFrame>
    </div>
  );
}
