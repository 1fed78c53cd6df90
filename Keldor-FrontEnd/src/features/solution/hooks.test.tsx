import { render, screen } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, expect, test, vi } from "vitest";
import { useElementSize } from "./hooks";

function Measured() {
  const box = useRef<HTMLDivElement>(null);
  const { width, height } = useElementSize(box);
  return (
    <div ref={box} style={{ padding: "5px 10px", borderLeft: "2px solid" }}>
      {`${width}x${height}`}
    </div>
  );
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

// A layout chosen by the size must not be drawn at size 0 first: an observer reports frames later.
test("an element's content size is known from the first render, before any observer reports", () => {
  vi.stubGlobal(
    "ResizeObserver",
    class {
      observe() {}
      disconnect() {}
    },
  );
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue(
    DOMRect.fromRect({ width: 400, height: 300 }),
  );
  render(<Measured />);
  expect(screen.getByText(/^\d+x\d+$/).textContent).toBe("378x290");
});
