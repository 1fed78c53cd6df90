import "./theme/global.css";
import { useState, type CSSProperties } from "react";
import { useAppSelector } from "./app/hooks";
import { selectResumedTree } from "./app/solverSlice";
import { SetUpMenu } from "./features/setup/SetUpMenu";
import { SolutionFrame } from "./features/solution/frame/SolutionFrame";
import { themeVariables } from "./theme/colors";

const themeStyle = themeVariables() as CSSProperties;

/**
 * The page: the solution frame, with the set-up menu over it (open when the page starts, unless the
 * host already holds a tree).
 */
export function App() {
  const [setUpOpen, setSetUpOpen] = useState(true);
  // Closed once when the host turns out to hold a tree; "New" opens it again.
  const resumedTree = useAppSelector(selectResumedTree);
  const [closedForTree, setClosedForTree] = useState(false);
  if (resumedTree && !closedForTree) {
    setClosedForTree(true);
    setSetUpOpen(false);
  }
  return (
    <div style={themeStyle}>
      <SolutionFrame
        onOpenSetUp={() => {
          setSetUpOpen(true);
        }}
      >
        <SetUpMenu
          open={setUpOpen}
          onClose={() => {
            setSetUpOpen(false);
          }}
        />
      </SolutionFrame>
    </div>
  );
}
