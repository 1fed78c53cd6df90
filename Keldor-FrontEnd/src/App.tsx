import "./theme/global.css";
import { useState, type CSSProperties } from "react";
import { SetUpMenu } from "./features/setup/SetUpMenu";
import { SolutionFrame } from "./features/solution/frame/SolutionFrame";
import { themeVariables } from "./theme/colors";

const themeStyle = themeVariables() as CSSProperties;

/** The page: the solution frame, with the set-up menu over it (open when the page starts). */
export function App() {
  const [setUpOpen, setSetUpOpen] = useState(true);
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
