import { useCallback, useEffect, useRef } from "react";

const STEP = 150;
const HOVER_STEP = 4;
const HOVER_MS = 16;

function clampScroll(el: HTMLElement, left: number): number {
  return Math.max(0, Math.min(el.scrollWidth - el.clientWidth, left));
}

/**
 * Sideways scrolling of a node strip: chevron clicks move 150 px (adding to a scroll still under
 * way), a hovered chevron keeps moving, and the mouse wheel scrolls sideways unless it is over a
 * list that scrolls vertically itself.
 */
export function useStripScroll() {
  const ref = useRef<HTMLDivElement>(null);
  const target = useRef<number | null>(null);
  const timer = useRef<number | null>(null);

  const step = useCallback((direction: -1 | 1) => {
    const el = ref.current;
    if (!el) return;
    const moving = target.current !== null && Math.abs(target.current - el.scrollLeft) > 1;
    const from = moving && target.current !== null ? target.current : el.scrollLeft;
    target.current = clampScroll(el, from + direction * STEP);
    el.scrollTo({ left: target.current, behavior: "smooth" });
  }, []);

  const stopHover = useCallback(() => {
    if (timer.current !== null) window.clearInterval(timer.current);
    timer.current = null;
  }, []);

  const startHover = useCallback(
    (direction: -1 | 1) => {
      stopHover();
      timer.current = window.setInterval(() => {
        const el = ref.current;
        if (el) el.scrollLeft += direction * HOVER_STEP;
        target.current = null;
      }, HOVER_MS);
    },
    [stopHover],
  );

  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const onWheel = (e: WheelEvent) => {
      if (e.deltaY === 0) return;
      for (
        let node = e.target as HTMLElement | null;
        node && node !== el;
        node = node.parentElement
      )
        if (node.scrollHeight > node.clientHeight && getComputedStyle(node).overflowY !== "visible")
          return;
      e.preventDefault();
      target.current = null;
      el.scrollLeft += e.deltaY;
    };
    el.addEventListener("wheel", onWheel, { passive: false });
    return () => {
      el.removeEventListener("wheel", onWheel);
      stopHover();
    };
  }, [stopHover]);

  return { ref, step, startHover, stopHover };
}

/** Scrolls a child of the strip into view: fully with a margin, or centred. */
export function revealChild(strip: HTMLElement | null, index: number, how: "margin" | "centre") {
  const child = strip?.children[index] as HTMLElement | undefined;
  if (!strip || !child) return;
  const left = child.offsetLeft - strip.offsetLeft;
  const right = left + child.offsetWidth;
  let next = strip.scrollLeft;
  if (how === "centre") next = left - (strip.clientWidth - child.offsetWidth) / 2;
  else if (left - 10 < strip.scrollLeft) next = left - 10;
  else if (right + 10 > strip.scrollLeft + strip.clientWidth) next = right + 10 - strip.clientWidth;
  strip.scrollTo({ left: clampScroll(strip, next), behavior: "smooth" });
}
