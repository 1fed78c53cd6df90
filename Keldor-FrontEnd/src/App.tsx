import "./theme/global.css";
import { useEffect, useState, type CSSProperties } from "react";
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
  const resumedTree = useAppSelector(selectResumedTree);
  useEffect(() => {
    if (resumedTree) setSetUpOpen(false);
  }, [resumedTree]);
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
