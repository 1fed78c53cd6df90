// One scenario's view of the program: it starts Keldor through the running
// WebKitWebDriver, hands out the session, saves screenshots and makes sure every
// window it opened is closed again, whatever the scenario did.
import { spawn } from "node:child_process";
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { remote } from "webdriverio";
import { keldorPid, mainWindow } from "./desktop.js";
import { clickWhenSteady, settle } from "./ui.js";

const { KELDOR_BINARY, WEBDRIVER_PORT, E2E_ARTIFACTS } = process.env;

export const keldorBinary = KELDOR_BINARY;

export class App {
  #sessions = [];

  constructor(scenario) {
    this.scenario = scenario;
  }

  // Starts the program with `--automation` and answers the WebDriver session
  // that drives its window.
  async launch() {
    const browser = await remote({
      hostname: "127.0.0.1",
      port: Number(WEBDRIVER_PORT),
      path: "/",
      logLevel: "silent",
      connectionRetryTimeout: 60_000,
      connectionRetryCount: 1,
      capabilities: {
        // WebKitGTK's driver speaks classic WebDriver only.
        "wdio:enforceWebDriverClassic": true,
        "webkitgtk:browserOptions": { binary: KELDOR_BINARY, args: ["--automation"] },
      },
    });
    clickWhenSteady(browser);
    browser.keldorPid = await keldorPid();
    this.#sessions.push(browser);
    this.browser = browser;
    return browser;
  }

  // Ends the current session; the driver closes the window and the program
  // exits. One that has not ended a while later is ended here, so that the
  // next scenario starts alone.
  async quit() {
    const browser = this.#sessions.pop();
    this.browser = this.#sessions.at(-1);
    if (!browser) return;
    await browser.deleteSession().catch(() => {});
    for (let tries = 0; tries < 50 && isRunning(browser.keldorPid); tries++) await sleep(100);
    if (isRunning(browser.keldorPid)) process.kill(browser.keldorPid, "SIGKILL");
  }

  async quitAll() {
    while (this.#sessions.length > 0) await this.quit();
  }

  // The window as the user sees it: the page draws the whole of it, title bar included. Taken
  // from the screen, since the window draws without compositing, which WebDriver's screenshot
  // waits for in vain.
  async screenshot(label = "") {
    if (!this.browser) return;
    await settle(this.browser).catch(() => {});
    const window = await mainWindow();
    if (!window) throw new Error("no window to take");
    await run("import", ["-window", window.id, await this.#artifact(label, "png")]);
  }

  // The whole virtual screen, for what lies outside the web view (native dialogs).
  async screenCapture(label) {
    await run("import", ["-window", "root", await this.#artifact(label, "png")]);
  }

  async #artifact(label, extension) {
    await mkdir(E2E_ARTIFACTS, { recursive: true });
    const name = [this.scenario, label].filter(Boolean).join("-");
    return path.join(E2E_ARTIFACTS, `${name}.${extension}`);
  }
}

function isRunning(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// Runs a program to its end and answers its standard output; rejects on a non-zero exit.
export function run(command, args, { timeout = 30_000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ["ignore", "pipe", "pipe"], timeout });
    let out = "";
    let err = "";
    child.stdout.on("data", (chunk) => (out += chunk));
    child.stderr.on("data", (chunk) => (err += chunk));
    child.on("error", reject);
    child.on("close", (code, signal) => {
      if (code === 0) resolve(out);
      else reject(new Error(`${command} ${args.join(" ")} ended with ${code ?? signal}: ${err}`));
    });
  });
}
