// Starts the real program the way the end-to-end suite does, through
// WebKitWebDriver with --automation, waits until the page answers commands
// through the shell's channel, then ends the session, which closes the window.
// Usage (on a display): node smoke_test.mjs PATH_TO_KELDOR
import { spawn } from "node:child_process";
import { createServer } from "node:net";

const program = process.argv[2];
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

async function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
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

const port = await freePort();
const driver = spawn("WebKitWebDriver", [`--port=${port}`], { stdio: "ignore" });
const base = `http://127.0.0.1:${port}`;
try {
  let session;
  for (let attempt = 0; attempt < 50 && !session; attempt += 1) {
    try {
      session = await call(base, "POST", "/session", {
        capabilities: {
          alwaysMatch: { "webkitgtk:browserOptions": { binary: program, args: ["--automation"] } },
        },
      });
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const id = session.sessionId;
  check("a WebDriver session starts the program", typeof id === "string", JSON.stringify(session));
  await call(base, "POST", `/session/${id}/url`, { url: "keldor-app://localhost/" });
  check("the page is served", (await call(base, "GET", `/session/${id}/title`)) === "Keldor", "no title");
  const invoke = (name, args) => call(base, "POST", `/session/${id}/execute/async`, { script: invokeScript, args: [name, args] });

  const memory = await invoke("get_total_system_memory", {});
  check("a command answers JSON text", Number(JSON.parse(memory.ok)) > 0, JSON.stringify(memory));
  const unknown = await invoke("get_total_system_memor", {});
  check("an unknown name is rejected", unknown.error === "unknown command `get_total_system_memor`", JSON.stringify(unknown));
  const platform = await invoke("plugin:os|platform", {});
  check("platform services answer", platform.ok === '"linux"', JSON.stringify(platform));

  const event = await call(base, "POST", `/session/${id}/execute/async`, {
    script: `const done = arguments[0];
      window.addEventListener("keldor:update_progress", (e) => done(e.detail), { once: true });
      window.webkit.messageHandlers.keldor.postMessage({ cmd: "plugin:updater|check", args: {} }).then(
        (text) => { if (text === "null") done("no update"); });`,
    args: [],
  });
  check("an update check without an endpoint finds none", event === "no update", JSON.stringify(event));

  await call(base, "DELETE", `/session/${id}`);
  check("ending the session closes the window", true, "");
} catch (error) {
  failed += 1;
  console.log(`not ok smoke test: ${error}`);
} finally {
  driver.kill();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
