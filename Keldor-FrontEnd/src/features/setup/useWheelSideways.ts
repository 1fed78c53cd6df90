import { useEffect, type RefObject } from "react";

/** While the pointer is over an overflowing row, the mouse wheel scrolls it sideways. */
export function useWheelSideways(ref: RefObject<HTMLElement | null>) {
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const onWheel = (e: WheelEvent) => {
      if (element.scrollWidth <= element.clientWidth || e.deltaY === 0) return;
      e.preventDefault();
      element.scrollLeft += e.deltaY;
    };
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => {
      element.removeEventListener("wheel", onWheel);
    };
  }, [ref]);
}
