// Runs the scenarios one after another, each against a freshly started program,
// and ends with a plain "N passed, N failed" line. Arguments narrow the run to
// the scenarios whose file names contain one of them.
// Usage (normally through scripts/test-e2e.sh): node run.js [name...]
import { readdir } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { App } from "./lib/app.js";

const SCENARIO_TIMEOUT_MS = 10 * 60_000;

const folder = path.join(path.dirname(fileURLToPath(import.meta.url)), "scenarios");
const wanted = process.argv.slice(2);
const files = (await readdir(folder))
  .filter((file) => file.endsWith(".js"))
  .filter((file) => wanted.length === 0 || wanted.some((word) => file.includes(word)))
  .sort((a, b) => parseInt(a, 10) - parseInt(b, 10) || a.localeCompare(b));

// A scenario that fails is run once more on a fresh program: on a loaded machine
// WebKit can hold a WebDriver answer past its timeout. Both outcomes are printed.
const ATTEMPTS = 2;

let passed = 0;
let failed = 0;
const retried = [];
for (const file of files) {
  const name = path.basename(file, ".js");
  const { title, run } = await import(pathToFileURL(path.join(folder, file)).href);
  let ok = false;
  for (let attempt = 1; attempt <= ATTEMPTS && !ok; attempt += 1) {
    if (attempt > 1) retried.push(name);
    ok = await runOnce(name, title, run, attempt);
  }
  if (ok) {
    passed += 1;
  } else {
    failed += 1;
  }
}

// A retry hides a scenario that does not pass on its first run: say so.
console.log(
  retried.length > 0
    ? `retries used: ${retried.join(", ")}`
    : "retries used: none, every scenario ran once",
);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 || files.length === 0 ? 1 : 0);

async function runOnce(name, title, run, attempt) {
  const app = new App(name);
  const started = Date.now();
  const label = attempt > 1 ? ` (attempt ${attempt})` : "";
  let ok = false;
  try {
    await withTimeout(run(app), SCENARIO_TIMEOUT_MS);
    console.log(`ok   ${name}: ${title}${label} (${seconds(started)})`);
    ok = true;
  } catch (error) {
    console.log(`FAIL ${name}: ${title}${label} (${seconds(started)})`);
    console.log(indent(error?.stack ?? String(error)));
  } finally {
    // A failed attempt's picture is kept apart: the retry would draw over it.
    await app
      .screenshot(ok ? "" : `failed-attempt-${attempt}`)
      .catch((error) => console.log(indent(`no screenshot: ${error}`)));
    await app.quitAll();
  }
  return ok;
}

function withTimeout(promise, ms) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`scenario still running after ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

function seconds(since) {
  return `${((Date.now() - since) / 1000).toFixed(1)} s`;
}

function indent(text) {
  return text.replace(/^/gm, "     ");
}
