// Shared set-up of every page test: screens rendered by one test are gone before the next.
import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";

afterEach(cleanup);
