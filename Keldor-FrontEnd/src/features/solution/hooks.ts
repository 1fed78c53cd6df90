import { useCallback, useEffect, useLayoutEffect, useState, type RefObject } from "react";
import { useAppDispatch, useAppSelector } from "../../app/hooks";
import {
  isomorphicHandClicked,
  isomorphicHandHovered,
  selectLastHoveredIsomorphicHand,
  selectLockedIsomorphicHand,
} from "../../app/solverSlice";

/** The hovered and locked classes and the two ways a view changes them. */
export function useHandFocus() {
  const dispatch = useAppDispatch();
  const hovered = useAppSelector(selectLastHoveredIsomorphicHand);
  const locked = useAppSelector(selectLockedIsomorphicHand);
  const onHover = useCallback(
    (hand: number) => {
      dispatch(isomorphicHandHovered(hand));
    },
    [dispatch],
  );
  const onPress = useCallback(
    (hand: number | null) => {
      dispatch(isomorphicHandClicked(hand));
    },
    [dispatch],
  );
  return { hovered, locked, onHover, onPress };
}

export interface Size {
  width: number;
  height: number;
}

function windowSize(): Size {
  return { width: window.innerWidth, height: window.innerHeight };
}

export function useWindowSize(): Size {
  const [size, setSize] = useState(windowSize);
  useEffect(() => {
    const onResize = () => {
      setSize(windowSize());
    };
    window.addEventListener("resize", onResize);
    return () => {
      window.removeEventListener("resize", onResize);
    };
  }, []);
  return size;
}

// The content box, as a resize observer reports it.
function contentSize(element: HTMLElement): Size {
  const style = getComputedStyle(element);
  const { width, height } = element.getBoundingClientRect();
  const sum = (...values: string[]) => values.reduce((total, v) => total + (parseFloat(v) || 0), 0);
  return {
    width: Math.max(
      0,
      width -
        sum(style.paddingLeft, style.paddingRight, style.borderLeftWidth, style.borderRightWidth),
    ),
    height: Math.max(
      0,
      height -
        sum(style.paddingTop, style.paddingBottom, style.borderTopWidth, style.borderBottomWidth),
    ),
  };
}

/**
 * The content-box size of an element, followed as it changes. It is measured before the first
 * paint: a layout chosen by the size would otherwise show at size 0 until the observer reports,
 * which is many frames on a busy machine.
 */
export function useElementSize(ref: RefObject<HTMLElement | null>): Size {
  const [size, setSize] = useState<Size>({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const update = ({ width, height }: Size) => {
      setSize((current) =>
        current.width === width && current.height === height ? current : { width, height },
      );
    };
    update(contentSize(element));
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => {
      if (entry) update(entry.contentRect);
    });
    observer.observe(element);
    return () => {
      observer.disconnect();
    };
  }, [ref]);
  return size;
}
