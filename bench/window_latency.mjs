// How quickly the real Keldor window answers the user, idle and while a flop spot trains on
// every core: a click on an action of the node strip until the strip shows the node it leads to,
// a click on a node until it is the active one, a burst of quick clicks until the strip shows the
// last one (and whether it shows any of those between after the last click), and keys typed in
// the set-up menu until the field shows them.
//
//   scripts/build.sh release keldor_app && scripts/install-deps.sh
//   node bench/window_latency.mjs [SPOT] [--rounds=3] [--clicks=12] [--keys=20] [--bursts=3]
//
// SPOT is a spot file or the name of one in bench/spots (default S3-flop). The spot is built
// through the host's command with no target, so training runs until it is stopped, and the page
// is loaded again to show it. The program runs on a virtual display of its own (Xvfb, openbox,
// WebKitWebDriver, as the end-to-end suite starts them); KELDOR_BINARY picks another program file
// than build/release/keldor. Every click and key is the real pointer and keyboard (xdotool); each
// figure is from the moment the click or key was sent to the first frame the page drew with its
// result, in milliseconds. Printed per phase (idle, training): median, spread (min..max) and
// count per kind, for the bursts the strip's changes after the last click, and per round the cores
// the program and the page's process kept busy over the clicks. Run it on a quiet machine (check
// `uptime`) and say so with the figures.
import { spawn } from "node:child_process";
import { mkdtemp, mkdir, readFile, readdir, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";
import { listeningPort } from "../scripts/listening-port.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const options = Object.fromEntries(
  process.argv
    .slice(2)
    .filter((a) => a.startsWith("--"))
    .map((a) => a.slice(2).split("=")),
);
const spotName =
  process.argv.slice(2).find((a) => !a.startsWith("--")) ?? "S3-flop";
const ROUNDS = Number(options.rounds ?? 3);
const CLICKS = Number(options.clicks ?? 12);
const KEYS = Number(options.keys ?? 20);
const BURSTS = Number(options.bursts ?? 3);
// A burst: this many clicks this far apart, alternating between two actions of the root.
const BURST_CLICKS = 12;
const BURST_GAP_S = 0.1;
// The pace of the per-key figures, and of the last key's lag in a run of quick keys.
const KEY_GAP_MS = 150;
const QUICK_KEY_GAP_MS = 80;
const ANSWER_WITHIN_MS = 60_000;
const WARM_UP_MS = 8_000;
// /proc reports CPU time in these (USER_HZ, 100 on every Linux this runs on).
const CLOCK_TICKS = 100;

const processes = [];
const work = await mkdtemp(path.join(tmpdir(), "keldor-latency-"));

// ---- the program on a display of its own ----------------------------------------------------

async function startDisplayAndDriver() {
  const home = path.join(work, "home");
  Object.assign(process.env, {
    HOME: home,
    XDG_RUNTIME_DIR: path.join(work, "runtime"),
    XDG_CONFIG_HOME: path.join(home, ".config"),
    XDG_DATA_HOME: path.join(home, ".local/share"),
    XDG_CACHE_HOME: path.join(home, ".cache"),
    XDG_STATE_HOME: path.join(home, ".local/state"),
    LANG: "C.UTF-8",
    LANGUAGE: "en",
    KELDOR_E2E_RUN: `keldor-latency-${process.pid}`,
    KELDOR_BINARY:
      process.env.KELDOR_BINARY ?? path.join(root, "build/release/keldor"),
    E2E_ARTIFACTS: path.join(root, "build/latency-artifacts"),
  });
  delete process.env.LC_ALL;
  for (const dir of ["XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"])
    await mkdir(process.env[dir], { recursive: true, mode: 0o700 });

  const xvfb = start(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
    {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    },
  );
  const display = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.trim());
    });
    xvfb.on("exit", () => reject(new Error("Xvfb ended")));
  });
  process.env.DISPLAY = `:${display}`;
  start("openbox", ["--sm-disable"]);
  const driver = start("WebKitWebDriver", ["--port=0"]);
  let port;
  for (let tries = 0; port === undefined && tries < 100; tries += 1) {
    await sleep(100);
    port = listeningPort(driver.pid);
  }
  if (port === undefined) throw new Error("WebKitWebDriver did not listen");
  process.env.WEBDRIVER_PORT = String(port);
}

function start(command, args, spawnOptions = { stdio: "ignore" }) {
  const child = spawn(command, args, spawnOptions);
  processes.push(child);
  return child;
}

// The end-to-end suite's library reads the program and driver from the environment when it loads.
async function importE2eLibrary() {
  const [appModule, keldor, host, desktop, ui] = await Promise.all(
    ["app.js", "keldor.js", "host.js", "desktop.js", "ui.js"].map(
      (file) => import(path.join(root, "tests/e2e/lib", file)),
    ),
  );
  return { ...appModule, ...keldor, ...host, ...desktop, ...ui };
}

async function loadAverage() {
  const text = await readFile("/proc/loadavg", "utf8");
  return `load average ${text.split(" ").slice(0, 3).join(" ")}`;
}

// ---- one round: the spot built, measured idle, then while it trains ---------------------------

async function measureRound(lib, app, results) {
  const browser = await lib.startKeldor(app);
  const spot = await spotParams();
  const bytes = await lib.invoke(browser, "build_post_flop_tree", {
    payload: spot,
  });
  if (typeof bytes !== "number" || bytes === 0)
    throw new Error(`the build answered ${bytes}`);
  // The page shows the host's tree once it is loaded again.
  await browser.refresh();
  // The menu that was open before comes back open, over the tree, and is closed.
  await lib.until(
    browser,
    async () =>
      (await browser.$$('//*[contains(@class, "_player_")]')).length > 0,
    "the page did not show the built tree",
    lib.LONG,
  );
  await closeMenu(lib, browser);
  await lib.settle(browser);
  const window = await lib.mainWindow();
  await installRecorder(browser);
  await lib.recordCommands(browser);

  const clicks = await learnClicks(lib, browser, window);
  await measurePhase(lib, browser, window, clicks, results.idle);

  await lib.solveButton(browser);
  await lib.waitForGameInfo(
    browser,
    (info) => info.button === "Stop",
    "training did not start",
  );
  await sleep(WARM_UP_MS);
  await measurePhase(lib, browser, window, clicks, results.training);
  const info = await lib.gameInfo(browser);
  console.log(
    `  trained to ${info.exploitability} % of the pot in ${info.elapsed}`,
  );
  await lib.solveButton(browser);
  await lib.waitForSolved(browser);
}

async function spotParams() {
  const file = spotName.includes("/")
    ? spotName
    : path.join(root, "bench/spots", `${spotName}.json`);
  const spot = JSON.parse(await readFile(file, "utf8"));
  // No target: the spot trains until it is stopped.
  return { ...spot, targetExploitability: 0 };
}

// ---- what the page shows, recorded in the page with the time of the frame that showed it ------

// The strip as its words show it (kinds, heads, action labels, the chosen row and the active
// card; not the shares, which change with every iteration), and every text typed, each time it
// changes, with the time of the next frame.
async function installRecorder(browser) {
  await browser.execute(() => {
    const epoch = () => performance.timeOrigin + performance.now();
    const cards = () =>
      [...document.querySelectorAll('[class*="_card_"]')].filter((c) =>
        /_(player|chance|terminal)_/.test(c.className),
      );
    const signature = () =>
      cards()
        .map((card) => {
          const head = [
            ...(card.querySelector('[class*="_head_"]')?.children ?? []),
          ]
            .map((s) => s.textContent)
            .join(" ");
          const rows = [...card.querySelectorAll('[role="button"]')].map(
            (row) =>
              (/_chosen_/.test(row.className) ? "*" : "") +
              row.querySelector('[class*="_label_"]')?.textContent,
          );
          const active = /_activeCard_/.test(card.className) ? "!" : "";
          return `${active}${head || card.textContent}[${rows.join(",")}]`;
        })
        .join(" | ");
    const afterFrame = (entry) => {
      entry.at = epoch();
      requestAnimationFrame(() => {
        entry.shown = epoch();
      });
    };
    const strip = { log: [], last: signature() };
    const typed = [];
    new MutationObserver(() => {
      const now = signature();
      if (now === strip.last) return;
      strip.last = now;
      const entry = { signature: now };
      afterFrame(entry);
      strip.log.push(entry);
    }).observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
      attributes: true,
      attributeFilter: ["class"],
    });
    document.addEventListener(
      "input",
      (event) => {
        const entry = { value: event.target.value };
        afterFrame(entry);
        typed.push(entry);
      },
      true,
    );
    // Each node answer the page takes in: when it came, and when the page had drawn the frame
    // after it, which is as long as the page could answer nothing else.
    const answers = [];
    const handler = window.webkit.messageHandlers.keldor;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (message) => {
      const asked = epoch();
      return post(message).then((answer) => {
        if (message.cmd !== "get_hands_from_node") return answer;
        const entry = { asked, at: epoch(), bytes: answer.length };
        answers.push(entry);
        requestAnimationFrame(() =>
          setTimeout(() => {
            entry.drawn = epoch();
          }, 0),
        );
        return answer;
      });
    };
    window.latency = { strip, typed, answers, signature };
  });
}

const stripNow = (browser) => browser.execute(() => window.latency.signature());

// The first frame at or after `since` that showed `signature`, once it has been drawn.
async function shownAt(browser, signature, since) {
  const deadline = Date.now() + ANSWER_WITHIN_MS;
  while (Date.now() < deadline) {
    const hit = await browser.execute(
      (wanted, from) =>
        window.latency.strip.log.find(
          (e) => e.signature === wanted && e.at >= from && e.shown,
        ),
      signature,
      since,
    );
    if (hit) return hit.shown;
    await sleep(20);
  }
  throw new Error(
    `the strip did not show ${signature} within ${ANSWER_WITHIN_MS / 1000} s`,
  );
}

// ---- the real pointer and keyboard ------------------------------------------------------------

// Answers the moment the events were asked for: when xdotool started, so a figure counts
// xdotool's own start as the window's.
function xdotool(args) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const child = spawn("xdotool", args, { stdio: "ignore" });
    child.on("error", reject);
    child.on("close", (code) =>
      code === 0
        ? resolve(started)
        : reject(new Error(`xdotool ${args.join(" ")}: ${code}`)),
    );
  });
}

// Sends the steps this many seconds apart and answers the moment the last was asked for. The
// others go as one script, to keep their pace; the last goes on its own, since the moment a step
// inside a script is sent cannot be known from outside (its start plus its pauses leaves out the
// time each step took, its end comes after the window may already show the last).
async function paced(steps, gapSeconds) {
  const others = steps
    .slice(0, -1)
    .flatMap((step) => [...step, "sleep", String(gapSeconds)]);
  if (others.length > 0) await xdotool(others);
  return xdotool(steps.at(-1));
}

const clickAt = (window, { x, y }) =>
  xdotool([
    "mousemove",
    "--window",
    window.id,
    "--sync",
    String(x),
    String(y),
    "click",
    "1",
  ]);

// Where a card's head or its k-th action row is drawn, in the window's coordinates.
function targetOf(browser, card, row) {
  return browser.execute(
    (c, r) => {
      const cards = [...document.querySelectorAll('[class*="_card_"]')].filter(
        (e) => /_(player|chance|terminal)_/.test(e.className),
      );
      const element =
        r === null
          ? cards[c]?.querySelector('[class*="_head_"]')
          : cards[c]?.querySelectorAll('[role="button"]')[r];
      if (!element) return null;
      const box = element.getBoundingClientRect();
      return {
        x: Math.round(box.left + box.width / 2),
        y: Math.round(box.top + box.height / 2),
      };
    },
    card,
    row,
  );
}

// ---- the clicks, learned idle: what each one must show ------------------------------------------

// From the root: check, bet (2 cards), then an action of the second card, back to the first card's
// other action, and so on, avoiding calls and check-checks (a chance node opens the card picker);
// then the heads of the first and last cards. Each click with the strip it must end on.
async function learnClicks(lib, browser, window) {
  const steps = [
    { card: 0, row: 0 },
    { card: 1, row: 1 },
    { card: 0, row: 1 },
    { card: 1, row: 2 },
    { card: 0, row: 0 },
    { card: 1, row: 1 },
    { card: 0, row: null },
    { card: 2, row: null },
  ];
  const clicks = [];
  for (const step of steps) {
    const target = await targetOf(browser, step.card, step.row);
    if (!target)
      throw new Error(`no card ${step.card} row ${step.row} on the strip`);
    const before = await stripNow(browser);
    await clickAt(window, target);
    await lib.until(
      browser,
      async () => (await stripNow(browser)) !== before,
      "a click changed nothing",
    );
    // Settled: the same words for half a second.
    let now = await stripNow(browser);
    for (let same = 0; same < 5;) {
      await sleep(100);
      const next = await stripNow(browser);
      same = next === now ? same + 1 : 0;
      now = next;
    }
    clicks.push({
      ...step,
      target,
      expect: now,
      kind: step.row === null ? "node" : "action",
    });
  }
  return clicks;
}

// ---- one phase's figures ----------------------------------------------------------------------

function newFigures() {
  return {
    answerTrip: [],
    answerWork: [],
    query: [],
    parse: [],
    action: [],
    node: [],
    burstLast: [],
    burstReplays: [],
    burstQueries: [],
    burstWrong: [],
    key: [],
    quickKeys: [],
    programCores: [],
    pageCores: [],
  };
}

async function measurePhase(lib, browser, window, clicks, figures) {
  const before = await cpuTimes(lib);
  for (let n = 0; n < CLICKS; n += 1) {
    const click = clicks[n % clicks.length];
    const sent = await clickAt(window, click.target);
    figures[click.kind].push(
      (await shownAt(browser, click.expect, sent - 5)) - sent,
    );
    await sleep(300);
  }
  for (let n = 0; n < BURSTS; n += 1)
    await burst(lib, browser, window, clicks, figures);
  await queries(browser, figures);
  const answers = await browser.execute(() => window.latency.answers.splice(0));
  for (const a of answers.filter((e) => e.drawn)) {
    figures.answerTrip.push(a.at - a.asked);
    figures.answerWork.push(a.drawn - a.at);
  }
  const after = await cpuTimes(lib);
  const seconds = (after.at - before.at) / 1000;
  figures.programCores.push((after.program - before.program) / seconds);
  figures.pageCores.push((after.page - before.page) / seconds);
  await typing(lib, browser, window, figures);
}

// The CPU time so far, in seconds, of this run's program (its training threads and host) and of
// its page's process (WebKit's web process, the program's child), read from /proc.
async function cpuTimes(lib) {
  const program = await lib.keldorPid();
  const stats = [];
  for (const pid of await readdir("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    const text = await readFile(`/proc/${pid}/stat`, "utf8").catch(() => "");
    const close = text.lastIndexOf(")");
    if (close < 0) continue;
    const fields = text.slice(close + 2).split(" ");
    stats.push({
      pid: Number(pid),
      comm: text.slice(text.indexOf("(") + 1, close),
      parent: Number(fields[1]),
      seconds: (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS,
    });
  }
  const seconds = (found) => found.reduce((sum, s) => sum + s.seconds, 0);
  return {
    at: Date.now(),
    program: seconds(stats.filter((s) => s.pid === program)),
    page: seconds(
      stats.filter(
        (s) => s.parent === program && s.comm.startsWith("WebKitWebProces"),
      ),
    ),
  };
}

// Quick clicks between the root's first two actions, ending on the second.
async function burst(lib, browser, window, clicks, figures) {
  const [first, , second] = clicks;
  // Start from a strip that is neither end of the burst.
  const start = clicks[3];
  await clickAt(window, start.target);
  await shownAt(browser, start.expect, Date.now() - 60_000);
  await sleep(500);
  await lib.forgetCommands(browser);
  const steps = Array.from({ length: BURST_CLICKS }, (_, n) => {
    const { x, y } = (n % 2 === 0 ? first : second).target;
    return [
      "mousemove",
      "--window",
      window.id,
      "--sync",
      String(x),
      String(y),
      "click",
      "1",
    ];
  });
  const last = await paced(steps, BURST_GAP_S);
  const shown = await shownAt(browser, second.expect, last - 5).catch(
    () => null,
  );
  // What the strip showed after the last click, until it had kept its last words for 3 s.
  let after = [];
  const giveUp = Date.now() + ANSWER_WITHIN_MS;
  for (
    let kept = 0;
    kept < 3000 && Date.now() < giveUp;
    kept = Date.now() - after.at(-1)?.at
  ) {
    await sleep(500);
    after = await browser.execute(
      (from) => window.latency.strip.log.filter((e) => e.at >= from),
      last - 5,
    );
    if (after.length === 0) break;
  }
  const signatures = after.map((e) => e.signature);
  figures.burstReplays.push(
    signatures.filter((s) => s !== second.expect).length,
  );
  if (shown === null || signatures.at(-1) !== second.expect) {
    figures.burstWrong.push(signatures.at(-1) ?? "(no change)");
  } else figures.burstLast.push(shown - last);
  const sent = await lib.sentCommands(browser);
  figures.burstQueries.push(
    sent.filter((cmd) => cmd === "get_hands_from_node").length,
  );
}

// The node query behind a click, asked by the page itself: its round trip to the host and back,
// and of that the reading of its answer in the page.
async function queries(browser, figures) {
  const path = await browser.execute(() => {
    const rows = [...document.querySelectorAll('[class*="_card_"]')]
      .filter((c) => /_player_/.test(c.className))
      .map((c) =>
        [...c.querySelectorAll('[role="button"]')].findIndex((r) =>
          /_chosen_/.test(r.className),
        ),
      );
    return rows.filter((k) => k >= 0);
  });
  for (let n = 0; n < CLICKS; n += 1) {
    const { trip, parse, bytes } = await browser.executeAsync(
      (actions, done) => {
        const start = performance.now();
        window.webkit.messageHandlers.keldor
          .postMessage({ cmd: "get_hands_from_node", args: { actions } })
          .then((answer) => {
            const answered = performance.now();
            JSON.parse(answer);
            done({
              trip: answered - start,
              parse: performance.now() - answered,
              bytes: answer.length,
            });
          });
      },
      path,
    );
    figures.query.push(trip);
    figures.parse.push(parse);
    figures.bytes = `${bytes} characters along [${path}]`;
    await sleep(200);
  }
}

// Keys typed into the set-up menu's Starting Pot: one at a time, then a quick run of ten.
async function typing(lib, browser, window, figures) {
  await lib.click(browser, "New");
  await lib.settle(browser);
  const field = await lib.field(browser, "Starting Pot");
  const box = await lib.elementCentre(field);
  await clickAt(window, box);
  await sleep(300);
  await xdotool(["key", "ctrl+a", "BackSpace"]);
  await sleep(300);
  const keys = [
    "1",
    "2",
    "3",
    "4",
    "5",
    "BackSpace",
    "BackSpace",
    "BackSpace",
    "BackSpace",
    "BackSpace",
  ];
  for (let n = 0; n < KEYS; n += 1) {
    const count = await browser.execute(() => window.latency.typed.length);
    const sent = await xdotool(["key", keys[n % keys.length]]);
    const shown = await lib.until(
      browser,
      () => browser.execute((k) => window.latency.typed[k]?.shown, count),
      `key ${n + 1} was not shown`,
      ANSWER_WITHIN_MS,
    );
    figures.key.push(shown - sent);
    await sleep(KEY_GAP_MS);
  }
  await xdotool(["key", "ctrl+a", "BackSpace"]);
  await sleep(500);
  const count = await browser.execute(() => window.latency.typed.length);
  const last = await paced(
    [..."1234567890"].map((key) => ["key", key]),
    QUICK_KEY_GAP_MS / 1000,
  );
  const shown = await lib.until(
    browser,
    () => browser.execute((k) => window.latency.typed[k]?.shown, count + 9),
    "the quick keys were not all shown",
    ANSWER_WITHIN_MS,
  );
  figures.quickKeys.push(shown - last);
  await closeMenu(lib, browser);
}

async function closeMenu(lib, browser) {
  const menu = '//aside[@aria-label="Game Set-Up"]';
  if ((await browser.$(menu).getAttribute("aria-hidden")) !== "true")
    await (await browser.$(`${menu}//button[@aria-label="Close"]`)).click();
  await lib.until(
    browser,
    async () => (await browser.$(menu).getAttribute("aria-hidden")) === "true",
    "the set-up menu did not close",
  );
  await lib.settle(browser);
}

// ---- the figures ------------------------------------------------------------------------------

function summary(values) {
  if (values.length === 0) return "none";
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor((sorted.length - 1) / 2)];
  return `median ${median.toFixed(0)}, ${sorted[0].toFixed(0)}..${sorted.at(-1).toFixed(0)} (n=${sorted.length})`;
}

const cores = (values) =>
  values.length === 0 ? "none" : values.map((v) => v.toFixed(1)).join(", ");

function report(results) {
  for (const [phase, f] of Object.entries(results)) {
    console.log(`${phase}:`);
    console.log(`  action click -> its node shown (ms): ${summary(f.action)}`);
    console.log(`  node click -> node active (ms):      ${summary(f.node)}`);
    console.log(
      `  burst of ${BURST_CLICKS} clicks -> last shown (ms): ${summary(f.burstLast)}`,
    );
    console.log(
      `  burst: other strips shown after the last click: ${summary(f.burstReplays)}`,
    );
    console.log(`  burst: node queries sent: ${summary(f.burstQueries)}`);
    for (const wrong of f.burstWrong)
      console.log(`  burst ended on another node: ${wrong}`);
    console.log(
      `  page's node queries, host's answer (ms): ${summary(f.answerTrip)}`,
    );
    console.log(
      `  page's node queries, answer to next frame (ms): ${summary(f.answerWork)}`,
    );
    console.log(
      `  node query round trip (ms):          ${summary(f.query)} (${f.bytes})`,
    );
    console.log(`  of that, reading its answer (ms):    ${summary(f.parse)}`);
    console.log(`  key -> field shows it (ms):          ${summary(f.key)}`);
    console.log(
      `  ten quick keys -> last shown (ms):   ${summary(f.quickKeys)}`,
    );
    console.log(
      `  cores busy, program (training, host): ${cores(f.programCores)}`,
    );
    console.log(`  cores busy, page's web process:      ${cores(f.pageCores)}`);
  }
}

async function main() {
  let app;
  try {
    await startDisplayAndDriver();
    const lib = await importE2eLibrary();
    const results = { idle: newFigures(), training: newFigures() };
    for (let round = 1; round <= ROUNDS; round += 1) {
      console.log(`round ${round} of ${ROUNDS} (${await loadAverage()})`);
      app = new lib.App("window-latency");
      await measureRound(lib, app, results).catch(async (error) => {
        await app.screenshot("failed").catch(() => {});
        throw error;
      });
      await app.quitAll();
      app = undefined;
    }
    report(results);
  } finally {
    await app?.quitAll().catch(() => {});
    for (const child of processes.reverse()) child.kill("SIGTERM");
    await rm(work, { recursive: true, force: true });
  }
}

await main();
