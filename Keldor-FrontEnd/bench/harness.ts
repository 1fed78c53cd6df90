// Opens the real page against recorded node views: ?spot=<folder> picks a recording under
// src/fixtures/ (or bench/generated/). Used for screenshots and by the page benchmark.
import { fixtureHandler, type FixtureHostHooks, type RecordedSpot } from "./fixtureHost";

const files = import.meta.glob<string>(["../src/fixtures/*/*.json", "./generated/*/*.json"], {
  query: "?url",
  import: "default",
});

async function loadSpot(name: string): Promise<RecordedSpot> {
  const spot: RecordedSpot = { params: null, answers: [] };
  for (const [file, url] of Object.entries(files)) {
    const [folder, base] = file.split("/").slice(-2);
    if (folder !== name || !base) continue;
    const body: unknown = await (await fetch(await url())).json();
    if (base === "params.json") spot.params = body;
    else {
      const path = base.replace(/^path-?|\.json$/g, "");
      spot.answers.push({
        path: path ? path.split("-").map(Number) : [],
        views: body as unknown[],
      });
    }
  }
  return spot;
}

declare global {
  interface Window {
    keldorHarness?: { hooks: FixtureHostHooks; spots: string[] };
  }
}

const spots = [...new Set(Object.keys(files).map((f) => f.split("/").slice(-2)[0] ?? ""))];
const hooks: FixtureHostHooks = {};
window.keldorHarness = { hooks, spots };
const name = new URLSearchParams(location.search).get("spot") ?? spots[0] ?? "";
const handler = fixtureHandler(await loadSpot(name), hooks);
window.webkit = { messageHandlers: { keldor: handler } };
await import("../src/main");
