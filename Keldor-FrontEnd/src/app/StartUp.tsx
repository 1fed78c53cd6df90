import { useEffect } from "react";
import { useController } from "./ControllerContext";

/** Runs the controller's start-up once the page is first shown. */
export function StartUp() {
  const controller = useController();
  useEffect(() => {
    controller.start();
  }, [controller]);
  return null;
}
