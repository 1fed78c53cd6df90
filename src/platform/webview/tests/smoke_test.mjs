// Starts the real program the way the end-to-end suite does, through
// WebKitWebDriver with --automation, waits until the page answers commands
// through the shell's channel and hears its events, then closes the window
// while the solver trains: the program must end without a crash report.
// Usage (on a display): node smoke_test.mjs PATH_TO_KELDOR PATH_TO_SPOT_JSON
import { spawn } from "node:child_process";
import {
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  existsSync,
  rmSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { listeningPort } from "../../../../scripts/listening-port.mjs";

const program = process.argv[2];
// A small river spot, trained until stopped.
const spot = {
  ...JSON.parse(readFileSync(process.argv[3], "utf8")),
  targetExploitability: 0,
};
// The program's user folders (crash reports, desktop entry, web storage) stay here.
const home = mkdtempSync(join(tmpdir(), "keldor-smoke-"));
// The single-instance guard's folder too, private as the guard wants it: a
// program of another run on the machine never meets this one.
const runtime = join(home, "runtime");
mkdirSync(runtime, { mode: 0o700 });
const environment = {
  ...process.env,
  XDG_RUNTIME_DIR: runtime,
  XDG_STATE_HOME: join(home, "state"),
  XDG_DATA_HOME: join(home, "data"),
  XDG_CONFIG_HOME: join(home, "config"),
  XDG_CACHE_HOME: join(home, "cache"),
  // WebKit's helper processes outlive the window by a moment; without a shader cache they have
  // nothing left to write into the folder removed below.
  MESA_SHADER_CACHE_DISABLE: "true",
  // The locale that leaves WebKit's own language "C" unless the shell names one.
  LANG: "C",
  LC_ALL: "C",
};
let passed = 0;
let failed = 0;

function check(name, condition, detail) {
  if (condition) {
    passed += 1;
    console.log(`ok ${name}`);
  } else {
    failed += 1;
    console.log(`not ok ${name}: ${detail}`);
  }
}

// The driver takes a port the system picks; a port picked here and handed to
// it could be taken in between.
async function driverPort(driver) {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    const port = listeningPort(driver.pid);
    if (port !== undefined) return port;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error("WebKitWebDriver did not listen");
}

async function call(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return (await response.json()).value;
}

const invokeScript = `const [name, args, done] = arguments;
window.webkit.messageHandlers.keldor.postMessage({ cmd: name, args }).then(
  (text) => done({ ok: text }), (error) => done({ error: error.message }));`;

// A driver started with `env`, and one session of the program through it.
async function startSession(env) {
  const driver = spawn("WebKitWebDriver", ["--port=0"], {
    stdio: "ignore",
    env,
  });
  const base = `http://127.0.0.1:${await driverPort(driver)}`;
  let session;
  for (let attempt = 0; attempt < 50 && !session; attempt += 1) {
    try {
      session = await call(base, "POST", "/session", {
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": {
              binary: program,
              args: ["--automation"],
            },
          },
        },
      });
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  return { driver, base, session };
}

// The processes whose parent is `pid`, each {pid, name, parent}.
function childrenOf(pid) {
  return readdirSync("/proc")
    .filter((entry) => /^\d+$/.test(entry))
    .map((entry) => {
      try {
        const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
        const [, name, rest] = /^\d+ \((.*)\) (.*)$/s.exec(stat);
        return { pid: Number(entry), name, parent: Number(rest.split(" ")[1]) };
      } catch {
        return undefined;
      }
    })
    .filter((process) => process?.parent === pid);
}

// The program on its own, without a driver: its data folder is relative (which
// WebKit would make inside the working directory), and its page's process is
// killed once the page has loaded.
async function lastRun() {
  const cwd = join(home, "cwd");
  mkdirSync(cwd);
  const keldor = spawn(program, [], {
    cwd,
    env: { ...environment, XDG_DATA_HOME: "relative/data" },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  keldor.stdout.on("data", (text) => (output += text));
  keldor.stderr.on("data", (text) => (output += text));
  // The page asks for the hand tables once each time it starts.
  const pageStarts = () =>
    output.split("Generating Look Up Table...").length - 1;
  const waitFor = async (condition) => {
    for (let attempt = 0; attempt < 300 && !condition(); attempt += 1) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return condition();
  };
  try {
    check(
      "without a usable data folder the page starts",
      await waitFor(() => pageStarts() === 1),
      output,
    );
    check(
      "an unusable data folder is told in one line",
      output.includes(
        "Keldor cannot use relative/data/keldor (not an absolute path); the page's settings will not be kept.\n",
      ),
      output,
    );
    const page = childrenOf(keldor.pid).find((child) =>
      child.name.startsWith("WebKitWebProces"),
    );
    process.kill(page.pid, "SIGKILL");
    check(
      "after its process died the page is reloaded and talks to the host again",
      await waitFor(() => pageStarts() === 2),
      output,
    );
    check(
      "nothing lands in the working directory",
      readdirSync(cwd).length === 0,
      readdirSync(cwd).join(", "),
    );
  } finally {
    keldor.kill("SIGTERM");
  }
}

const { driver, base, session } = await startSession(environment);
try {
  const id = session?.sessionId;
  check(
    "a WebDriver session starts the program",
    typeof id === "string",
    JSON.stringify(session),
  );
  await call(base, "POST", `/session/${id}/url`, {
    url: "keldor-app://localhost/",
  });
  check(
    "the page is served",
    (await call(base, "GET", `/session/${id}/title`)) === "Keldor",
    "no title",
  );
  const language = await call(base, "POST", `/session/${id}/execute/sync`, {
    script: "return navigator.language;",
    args: [],
  });
  check(
    "under LANG=C the page's language is English",
    language === "en",
    JSON.stringify(language),
  );
  const invoke = (name, args) =>
    call(base, "POST", `/session/${id}/execute/async`, {
      script: invokeScript,
      args: [name, args],
    });

  const memory = await invoke("get_total_system_memory", {});
  check(
    "a command answers JSON text",
    Number(JSON.parse(memory.ok)) > 0,
    JSON.stringify(memory),
  );
  const unknown = await invoke("get_total_system_memor", {});
  check(
    "an unknown name is rejected",
    unknown.error === "unknown command `get_total_system_memor`",
    JSON.stringify(unknown),
  );
  const platform = await invoke("plugin:os|platform", {});
  check(
    "platform services answer",
    platform.ok === '"linux"',
    JSON.stringify(platform),
  );

  const event = await call(base, "POST", `/session/${id}/execute/async`, {
    script: `const done = arguments[0];
      window.addEventListener("keldor:update_progress", (e) => done(e.detail), { once: true });
      window.webkit.messageHandlers.keldor.postMessage({ cmd: "plugin:updater|check", args: {} }).then(
        (text) => { if (text === "null") done("no update"); });`,
    args: [],
  });
  check(
    "an update check without an endpoint finds none",
    event === "no update",
    JSON.stringify(event),
  );

  await invoke("generate_hand_look_up_table", {});
  for (let attempt = 0; attempt < 600; attempt += 1) {
    if ((await invoke("look_up_table_generated", {})).ok === "true") break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const built = await invoke("build_post_flop_tree", { payload: spot });
  check(
    "a tree builds",
    Number(JSON.parse(built.ok)) > 0,
    JSON.stringify(built),
  );
  const progress = await call(base, "POST", `/session/${id}/execute/async`, {
    script: `const done = arguments[0];
      window.addEventListener("keldor:solver_iteration_complete", (e) => done(e.detail), { once: true });
      window.webkit.messageHandlers.keldor.postMessage({ cmd: "solve_post_flop", args: {} });`,
    args: [],
  });
  check(
    "training reports progress as an event",
    typeof progress?.exploitability === "number",
    JSON.stringify(progress),
  );
  const running = await invoke("get_solver_exited", {});
  check("training is running", running.ok === "false", JSON.stringify(running));

  // The close button's path: the window closes while the solver trains.
  await call(base, "POST", `/session/${id}/execute/sync`, {
    script: `window.webkit.messageHandlers.keldor.postMessage({ cmd: "plugin:window|close", args: {} }); return 0;`,
    args: [],
  }).catch(() => {});
  let gone = false;
  for (let attempt = 0; attempt < 100 && !gone; attempt += 1) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    gone = await call(base, "GET", `/session/${id}/title`).then(
      (value) => typeof value !== "string",
      () => true,
    );
  }
  check(
    "closing the window while training ends the program",
    gone,
    "the page still answers",
  );
  const reports = join(home, "state", "keldor", "crash-reports");
  const left = existsSync(reports) ? readdirSync(reports) : [];
  check(
    "closing while training leaves no crash report",
    left.length === 0,
    left.join(", "),
  );

  await lastRun();
} catch (error) {
  failed += 1;
  console.log(`not ok smoke test: ${error}`);
} finally {
  driver.kill();
  rmSync(home, {
    recursive: true,
    force: true,
    maxRetries: 20,
    retryDelay: 100,
  });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
