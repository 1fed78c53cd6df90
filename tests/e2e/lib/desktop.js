// What lies outside the web view: the program's windows as the window manager
// lists them, native dialogs, and the program's process.
import { spawn } from "node:child_process";
import { readdir, readFile, readlink, realpath } from "node:fs/promises";
import { keldorBinary, run } from "./app.js";
import { LONG, SHORT } from "./ui.js";

async function xdotool(...args) {
  const out = await run("xdotool", args).catch(() => "");
  return out.split("\n").filter(Boolean);
}

async function xprop(id, property) {
  return run("xprop", ["-id", id, property]).catch(() => "");
}

// The program's top-level windows, each {id, x, y, width, height, dialog}.
export async function keldorWindows() {
  const ids = await xdotool("search", "--onlyvisible", "--pid", String(await keldorPid()));
  return Promise.all(
    ids.map(async (id) => {
      const geometry = (await xdotool("getwindowgeometry", "--shell", id)).join("\n");
      const size = (key) => Number(new RegExp(`${key}=(\\d+)`).exec(geometry)?.[1] ?? 0);
      const type = await xprop(id, "_NET_WM_WINDOW_TYPE");
      const transient = await xprop(id, "WM_TRANSIENT_FOR");
      const dialog = type.includes("DIALOG") || transient.includes("window id");
      return {
        id,
        x: size("X"),
        y: size("Y"),
        width: size("WIDTH"),
        height: size("HEIGHT"),
        dialog,
      };
    }),
  );
}

export async function mainWindow() {
  const windows = (await keldorWindows()).filter((window) => !window.dialog);
  return windows.sort((a, b) => b.width * b.height - a.width * a.height)[0];
}

export async function waitForDialog(browser, timeout = SHORT) {
  let dialog;
  await browser.waitUntil(
    async () => (dialog = (await keldorWindows()).find((window) => window.dialog)),
    { timeout, timeoutMsg: "no native dialog opened" },
  );
  return dialog;
}

// Presses a dialog's default button as a user would with the keyboard.
export async function answerDialog(dialog, key = "Return") {
  await run("xdotool", ["windowactivate", "--sync", dialog.id, "key", "--clearmodifiers", key]);
}

// Clicks `element` with the real pointer, as a user does, without waiting for
// the page: a WebDriver click waits for an answer that WebKit does not send
// while the click minimises the window.
export async function pointerClick(element, window) {
  await pointerClickAt(await elementCentre(element), window);
}

// Where an element is drawn, in the window's coordinates: {x, y, width, height}.
export async function elementBox(element) {
  const { x, y } = await element.getLocation();
  const { width, height } = await element.getSize();
  return {
    x: Math.round(x),
    y: Math.round(y),
    width: Math.round(width),
    height: Math.round(height),
  };
}

// The middle of an element in the window's coordinates.
export async function elementCentre(element) {
  const { x, y, width, height } = await elementBox(element);
  return { x: Math.round(x + width / 2), y: Math.round(y + height / 2) };
}

export async function pointerClickAt({ x, y }, window) {
  await run("xdotool", [
    "mousemove",
    "--window",
    window.id,
    "--sync",
    String(x),
    String(y),
    "click",
    "1",
  ]);
}

export async function isMinimized(id) {
  return (await xprop(id, "_NET_WM_STATE")).includes("_NET_WM_STATE_HIDDEN");
}

export async function activeWindow() {
  return (await xdotool("getactivewindow"))[0];
}

// The running program's process id: the one process of this program file that
// this run started (its environment carries the run's marker).
export async function keldorPid() {
  const binary = await realpath(keldorBinary);
  const marker = `KELDOR_E2E_RUN=${process.env.KELDOR_E2E_RUN}`;
  let newest;
  for (const pid of await readdir("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    const exe = await readlink(`/proc/${pid}/exe`).catch(() => "");
    if (exe !== binary) continue;
    const environment = await readFile(`/proc/${pid}/environ`, "utf8").catch(() => "");
    if (!environment.split("\0").includes(marker)) continue;
    // A copy still closing may linger for a moment: the newest is the one in use.
    const stat = await readFile(`/proc/${pid}/stat`, "utf8").catch(() => "");
    const started = Number(stat.split(") ")[1]?.split(" ")[19]);
    if (!newest || started > newest.started) newest = { pid: Number(pid), started };
  }
  if (!newest) throw new Error(`no running ${binary}`);
  return newest.pid;
}

// Starts the program a second time, as a user would, and waits for it to end.
export function launchAgain(args) {
  return run(keldorBinary, args, { timeout: SHORT });
}

// What the virtual screen shows in a rectangle, as 8-bit RGB bytes row by row:
// what the user sees, also when no WebDriver session can reach the page.
export function screenPixels({ x, y, width, height }) {
  const area = `${width}x${height}+${x}+${y}`;
  return new Promise((resolve, reject) => {
    const child = spawn("import", ["-window", "root", "-crop", area, "-depth", "8", "rgb:-"]);
    const chunks = [];
    child.stdout.on("data", (chunk) => chunks.push(chunk));
    child.on("error", reject);
    child.on("close", (code) => {
      const pixels = Buffer.concat(chunks);
      if (code === 0 && pixels.length === width * height * 3) resolve(pixels);
      else reject(new Error(`import of ${area} ended with ${code}, ${pixels.length} bytes`));
    });
  });
}

// What the screen shows in a rectangle once it has shown the same for `forMs` on end and `ready`
// holds for it: the window draws the page's frames late on a busy machine, so one look taken right
// after the page has drawn may still show an older frame.
export async function steadyPixels(box, { forMs = 1000, ready = () => true, timeout = LONG } = {}) {
  const end = Date.now() + timeout;
  let last = await screenPixels(box);
  let since = Date.now();
  for (;;) {
    const now = await screenPixels(box);
    if (!now.equals(last)) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= forMs && ready(now)) {
      return now;
    }
    if (Date.now() > end)
      throw new Error(
        `the screen at ${JSON.stringify(box)} did not stand still (within ${timeout / 1000} s)`,
      );
  }
}
