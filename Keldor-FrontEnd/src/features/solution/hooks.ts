import { useCallback, useEffect, useState, type RefObject } from "react";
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

/** The content-box size of an element, followed as it changes. */
export function useElementSize(ref: RefObject<HTMLElement | null>): Size {
  const [size, setSize] = useState<Size>({ width: 0, height: 0 });
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    if (typeof ResizeObserver === "undefined") {
      const { width, height } = element.getBoundingClientRect();
      setSize({ width, height });
      return;
    }
    const observer = new ResizeObserver(([entry]) => {
      if (!entry) return;
      const { width, height } = entry.contentRect;
      setSize((current) =>
        current.width === width && current.height === height ? current : { width, height },
      );
    });
    observer.observe(element);
    return () => {
      observer.disconnect();
    };
  }, [ref]);
  return size;
}
