// Shared set-up of every page test: screens rendered by one test are gone before the next, and so
// are the fake hosts' listeners, which would otherwise go on answering the next test's events.
import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";
import { silenceFakeHosts } from "./app/testing/fakeHost";

afterEach(() => {
  cleanup();
  silenceFakeHosts();
});
