import { useEffect, useRef } from "react";

// The open menus, lists and sheets, innermost (last opened) last: Escape closes one at a time, so a
// picker opened over the set-up menu goes before anything under it.
const layers: (() => void)[] = [];

function onKeyDown(e: KeyboardEvent) {
  const close = layers.at(-1);
  if (e.key !== "Escape" || e.defaultPrevented || !close) return;
  e.preventDefault();
  close();
}

/** Closes a menu, dropdown or sheet with Escape while it is open. */
export function useEscape(open: boolean, onClose: () => void) {
  const latest = useRef(onClose);
  useEffect(() => {
    latest.current = onClose;
  });
  useEffect(() => {
    if (!open) return;
    const close = () => {
      latest.current();
    };
    layers.push(close);
    if (layers.length === 1) window.addEventListener("keydown", onKeyDown);
    return () => {
      layers.splice(layers.lastIndexOf(close), 1);
      if (layers.length === 0) window.removeEventListener("keydown", onKeyDown);
    };
  }, [open]);
}
