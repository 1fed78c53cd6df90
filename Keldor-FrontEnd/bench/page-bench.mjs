// The page benchmark: a production build of the fixture harness in Chromium at 1800 × 1000, on a
// recording of flop-size node views. It measures, from the moment the host's node reply is handed
// to the page to the first frame painted after the update, the refresh that every solver
// iteration triggers, and the same for a hover over the hand matrix.
//   node bench/page-bench.mjs [spot folder] [path, e.g. 1-0] [refreshes] [hovers]
// Build the harness first (bench/run.sh does both).
import { launchChromium } from "./chromium.mjs";
import { serveHarness } from "./preview.mjs";

const [spot = "flop-s4", pathText = "1-0", refreshes = "30", hovers = "200"] =
  process.argv.slice(2);
const PLAYER_CARD = `[class*="_card_"][class*="_player_"]`;
const path = pathText ? pathText.split("-").map(Number) : [];

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { n: sorted.length, median: at(0.5), p95: at(0.95), max: sorted.at(-1) };
};
const fmt = ({ n, median, p95, max }) =>
  `n=${n} median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms, max ${max.toFixed(1)} ms`;

const { server, origin } = await serveHarness();
const browser = await launchChromium();
try {
  const page = await browser.newPage({ viewport: { width: 1800, height: 1000 } });
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.goto(`${origin}/bench/harness.html?spot=${spot}`);
  // The recorded spot is a tree the host already holds: the page opens on its solution.
  await page
    .locator('aside[aria-label="Game Set-Up"][aria-hidden="true"]')
    .waitFor({ state: "attached", timeout: 120000 });

  // Walk the path through the strip, as a user would.
  for (const [i, step] of path.entries()) {
    const card = page.locator(PLAYER_CARD).nth(i);
    await card.locator('[role="button"]').nth(step).click();
    await page
      .locator('[class*="_player_"]')
      .nth(i + 1)
      .waitFor();
  }
  const cards = await page.locator(PLAYER_CARD).count();

  // In the page: time from a reply (or a pointer event) to the frame after the DOM changed.
  await page.evaluate(() => {
    const afterPaint = () =>
      new Promise((resolve) =>
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now());
          channel.port2.postMessage(null);
        }),
      );
    const changed = () =>
      new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          observer.disconnect();
          resolve();
        });
        observer.observe(document.body, {
          subtree: true,
          childList: true,
          attributes: true,
          characterData: true,
        });
      });
    // Every other reply carries each hand's strategy rotated by one action, so that every
    // number on the screen changes, as after a real iteration.
    const rotate = (views) =>
      views.map((view) => {
        const node = view.playerAction;
        if (!node) return view;
        const turn = (list) => (list.length ? [...list.slice(1), list[0]] : list);
        const hand = (h) => ({ ...h, strategies: turn(h.strategies) });
        return {
          playerAction: {
            ...node,
            canonicalRange: node.canonicalRange.map(hand),
            isomorphicRange: node.isomorphicRange.map(hand),
            strategies: turn(node.strategies),
          },
        };
      });
    const { hooks } = window.keldorHarness;
    let flip = false;
    hooks.transform = (views) => ((flip = !flip) ? rotate(views) : views);
    window.measureRefresh = async () => {
      let replied = 0;
      hooks.onNodeReply = (at) => (replied = at);
      const mutated = changed();
      window.dispatchEvent(
        new CustomEvent("keldor:solver_iteration_complete", {
          detail: { exploitability: 1.5, remainingTime: 30 },
        }),
      );
      await mutated;
      return (await afterPaint()) - replied;
    };
    window.hoverLatencies = [];
    document.addEventListener(
      "mouseover",
      (e) => {
        const start = e.timeStamp;
        void afterPaint().then((end) => window.hoverLatencies.push(end - start));
      },
      true,
    );
  });

  const refresh = [];
  for (let i = 0; i < Number(refreshes); i++) {
    refresh.push(await page.evaluate(() => window.measureRefresh()));
    await page.waitForTimeout(100);
  }

  const grid = await page.locator('[class*="_matrix_"]').first().boundingBox();
  for (let i = 0; i < Number(hovers); i++) {
    const cell = (i * 37) % 169;
    const x = grid.x + ((cell % 13) + 0.5) * (grid.width / 13);
    const y = grid.y + (Math.floor(cell / 13) + 0.5) * (grid.height / 13);
    await page.mouse.move(x, y);
    await page.waitForTimeout(120);
  }
  await page.waitForTimeout(200);
  const hover = await page.evaluate(() => window.hoverLatencies);

  console.log(`spot ${spot}, path [${path}], ${cards} player nodes in the strip`);
  console.log(`refresh (host reply → painted update): ${fmt(stats(refresh))}`);
  console.log(`matrix hover (pointer event → painted update): ${fmt(stats(hover))}`);
} finally {
  await browser.close();
  await server.close();
}
