import { readFile } from "node:fs/promises";
import path from "node:path";
import { run as runProgram } from "../lib/app.js";
import {
  answerDialog,
  elementBox,
  elementCentre,
  mainWindow,
  pointerClickAt,
  screenPixels,
  steadyPixels,
  waitForDialog,
} from "../lib/desktop.js";
import {
  buildFromMenu,
  chooseAction,
  chooseTab,
  enterSpot,
  field,
  hugeFlopSpot,
  mainMatrix,
  menuButton,
  riverSpot,
  solveButton,
  solveFromMenu,
  startKeldor,
  waitForGameInfo,
  waitForSolved,
} from "../lib/keldor.js";
import { LONG, assert, click, settle, typeInto, until } from "../lib/ui.js";

export const title =
  "the page's process ends while solving, while idle, with a tree built but not solved, with a " +
  "spot typed into the set-up menu and after a build that failed: the page comes back as it was " +
  "left, at the node and on the tab the user chose, with the solving time and the exploitability " +
  "it showed, and the menu open with the spot typed";

// The title bar's colour tells the solving state: primary while the solver runs.
const SOLVING = [0xf7, 0x66, 0x76];
const IDLE = [0x55, 0x55, 0x80];

export async function run(app) {
  const browser = await startKeldor(app);
  const window = await mainWindow();
  // The set-up menu slides over the left of the window; the solution shows there once it closes.
  const left = { x: window.x + 10, y: window.y + 60, width: 800, height: 600 };
  const menu = await steadyPixels(left);
  const buildOnly = await elementCentre(
    await browser.$('//aside//footer//button[normalize-space()="Build Tree Only"]'),
  );

  await enterSpot(browser, riverSpot);
  await solveFromMenu(browser);
  await waitForSolved(browser);
  await settle(browser);
  const whole = { x: window.x, y: window.y, width: window.width, height: window.height };
  const atRoot = await steadyPixels(whole);
  // The main panel's matrix gives way to the equity chart on the chosen tab.
  const mainPanel = await elementBox(await mainMatrix(browser));

  // Past the root: the in-position player's node after a check, on the Equities tab.
  await chooseAction(browser, "Check");
  const inPosition = await browser.$('(//div[div[@role="button"]])[2]/..');
  await inPosition.waitForDisplayed();
  await chooseTab(browser, "Equities");
  const node = await elementBox(inPosition);
  const walked = await steadyPixels(whole);
  // The chart is drawn where its axes and lines light the panel: blank, only the background shows.
  const plot = await elementBox(await browser.$(".uplot canvas"));
  const lit = brightPixels(crop(walked, whole.width, plot));
  const onScreen = (box) => ({ ...box, x: window.x + box.x, y: window.y + box.y });
  const chartDrawn = async () => brightPixels(await screenPixels(onScreen(plot))) > lit / 2;
  const regions = [node, mainPanel].map((box) => ({
    box,
    walked: crop(walked, whole.width, box),
    root: crop(atRoot, whole.width, box),
  }));
  // The node's card and the chart, where the root showed no card and the matrix.
  const atPlace = async () => {
    const now = await screenPixels(whole);
    return regions.every(({ box, walked: there, root }) => {
      const seen = crop(now, whole.width, box);
      return distance(seen, there) < distance(seen, root);
    });
  };
  const solution = await steadyPixels(left);
  // The "Elapsed" label with its value, where the solving time shows.
  const elapsedBox = await elementBox(
    await browser.$('//span[normalize-space()="Elapsed"]/parent::div'),
  );
  const elapsedOnScreen = onScreen(elapsedBox);
  const exploitabilityOnScreen = onScreen(
    await elementBox(await browser.$('//span[normalize-space()="Exploitability"]/parent::div')),
  );
  const newButton = await elementCentre(await browser.$('//button[normalize-space()="New"]'));
  await app.screenCapture("solved");
  // Solving a solved spot trains on until stopped.
  const solve = await elementCentre(
    await browser.$('//button[normalize-space()="New"]/following-sibling::button[1]'),
  );
  await solveButton(browser);
  await waitForGameInfo(browser, (info) => info.button === "Stop", "solving did not start again");
  await staysDrawn(chartDrawn, "the chart went blank while the solve refreshed it");

  // WebDriver's session ends with the page's process: from here on only the screen tells.
  const shows = async (state) => {
    const [bar, now] = await Promise.all([titleBarColour(window), screenPixels(left)]);
    return near(bar, state) && distance(now, solution) < distance(now, menu);
  };
  await killPageProcess(browser);
  // While the host's tree comes back the page shows that it waits, and nothing of another spot.
  await app.screenCapture("restoring");
  await holds(
    browser,
    async () => (await shows(SOLVING)) && (await atPlace()),
    "the solve was not shown at the node and tab after the reload",
  );
  await staysDrawn(
    chartDrawn,
    "the chart went blank while the solve refreshed it after the reload",
  );
  await app.screenCapture("solving-after-reload");

  await pointerClickAt(solve, window);
  await until(browser, () => shows(IDLE), "the stop button did not stop the solve", LONG);
  // The elapsed time stands still once the solver has exited (it counts whole seconds); a page
  // loaded again shows it as it was left, not from 0.
  const stoppedAt = await steadyPixels(elapsedOnScreen, { forMs: 2500 });
  const elapsedKept = async () => changedPixels(await screenPixels(elapsedOnScreen), stoppedAt) < 3;
  await killPageProcess(browser);
  await holds(
    browser,
    async () => (await shows(IDLE)) && (await atPlace()) && (await elapsedKept()),
    "the solution was not shown at the node and tab, with its elapsed time, after the reload",
  );
  await app.screenCapture("idle-after-reload");

  // The same spot built again from the menu and not solved: the figure of a tree not measured yet
  // (100 % of the pot) stands after a reload, not 0.
  const solvedFigure = await steadyPixels(exploitabilityOnScreen);
  await pointerClickAt(newButton, window);
  await until(
    browser,
    async () => {
      const now = await screenPixels(left);
      return distance(now, menu) < distance(now, solution);
    },
    "New did not open the set-up menu",
    LONG,
  );
  // The menu slides in.
  await steadyPixels(left);
  await pointerClickAt(buildOnly, window);
  await holds(browser, () => shows(IDLE), "the tree built again was not shown");
  await app.screenCapture("built");
  const builtFigure = await steadyPixels(exploitabilityOnScreen);
  assert(
    changedPixels(builtFigure, solvedFigure) > 20,
    "the tree built again showed the solved tree's exploitability",
  );
  await killPageProcess(browser);
  await holds(
    browser,
    async () =>
      (await shows(IDLE)) &&
      changedPixels(await screenPixels(exploitabilityOnScreen), builtFigure) < 3,
    "the tree built and not solved did not show its exploitability after the reload",
  );
  await app.screenCapture("built-after-reload");

  // The set-up menu, on programs of their own: WebDriver reaches no page after a reload.
  await app.quit();
  await typedSpotComesBack(app, "typed", async (browser) => {
    await typeInto(browser, await field(browser, "Starting Pot"), "7777");
    await typeInto(browser, await field(browser, "Target Exploitability"), "0.3");
    await typeInto(browser, await field(browser, "Allowed Bets 1"), "75");
    await (await browser.$('(//aside//button[@role="switch"])[1]')).click();
  });
  await app.quit();
  // A spot larger than memory: its build fails and leaves the host no tree. The game info shows
  // no figure of the tree the build ended, nor 0.
  await typedSpotComesBack(app, "failed-build", async (browser) => {
    await enterSpot(browser, hugeFlopSpot);
    await menuButton(browser, "Build Tree Only");
    const dialog = await waitForDialog(browser, LONG);
    await app.screenCapture("failed-build-dialog");
    await answerDialog(dialog);
    const shown = await exploitabilityText(browser);
    assert(shown === "– Of Pot", `after the failed build the game info shows "${shown}"`);
  });
}

/**
 * A tree built, the menu opened with "New" and a spot typed into it by `type`: after the page's
 * process ends, the menu comes back open with that spot, not the one built.
 */
async function typedSpotComesBack(app, label, type) {
  const browser = await startKeldor(app);
  const window = await mainWindow();
  await enterSpot(browser, riverSpot);
  await buildFromMenu(browser, "Build Tree Only");
  await click(browser, "New");
  const settings = await menuSettings(browser, window);
  const built = await steadyPixels(settings);
  await type(browser);
  await menuSettings(browser, window);
  const typed = await steadyPixels(settings, {
    ready: (now) => changedPixels(now, built) > 20,
  }).catch((error) => {
    throw new Error(`${label}: the menu showed no typed spot`, { cause: error });
  });
  await app.screenCapture(label);
  // A focused field wears a border that a page loaded again has not: the window keeps the dead
  // page's last picture until the new page draws, which must not pass for it.
  await (await field(browser, "Rake Cap")).click();
  await until(
    browser,
    async () => changedPixels(await screenPixels(settings), typed) > 20,
    `${label}: the focused field looked as before`,
    LONG,
  );
  await killPageProcess(browser);
  await holds(
    browser,
    async () => changedPixels(await screenPixels(settings), typed) < 3,
    `${label}: the menu did not come back with the spot typed after the reload`,
  );
  await app.screenCapture(`${label}-after-reload`);
}

// The menu's settings as the screen shows them, from its top with no field focused (a caret
// blinks, and a page loaded again focuses nothing): where the spot's numbers, board and sizes show.
async function menuSettings(browser, window) {
  await browser.execute(() => {
    document.activeElement?.blur();
    for (const element of document.querySelectorAll("aside *")) element.scrollTop = 0;
  });
  await settle(browser);
  const box = await elementBox(await browser.$("//aside/header/following-sibling::div[1]"));
  return { ...box, x: window.x + box.x, y: window.y + box.y };
}

async function exploitabilityText(browser) {
  return browser.execute(() =>
    [...document.querySelectorAll("span")]
      .find((span) => span.textContent.trim() === "Exploitability")
      ?.nextElementSibling?.textContent.trim(),
  );
}

// Waits until the screen has shown the same state for a few seconds on end: the window keeps the
// dead page's last picture until the new page draws, so one matching look may be that picture,
// and the page loaded again first shows a blank and the waiting set-up menu.
async function holds(browser, check, message, steadyMs = 3000) {
  let since = null;
  await until(
    browser,
    async () => {
      if (!(await check())) since = null;
      else since ??= Date.now();
      return since !== null && Date.now() - since >= steadyMs;
    },
    message,
    LONG,
  );
}

// The solve refreshes the nodes every second: the chart must show at every look over several
// refreshes, where one built anew on each refresh shows blank for frames on end on a busy machine.
async function staysDrawn(drawn, message, forMs = 8000) {
  const end = Date.now() + forMs;
  while (Date.now() < end) assert(await drawn(), message);
}

// Ends the window's web process as a crash would, and waits until the host has
// loaded the page again.
async function killPageProcess(browser) {
  const reloads = await hostReloads();
  const pages = await webProcesses(browser.keldorPid);
  assert(pages.length === 1, `the program runs ${pages.length} web processes`);
  process.kill(pages[0], "SIGKILL");
  await until(
    browser,
    async () => (await hostReloads()) > reloads,
    "the host did not reload",
    LONG,
  );
}

// The host's word that it reloaded the page, counted in the driver's log where its output goes.
async function hostReloads() {
  const log = await readFile(path.join(process.env.E2E_ARTIFACTS, "webdriver.log"), "utf8");
  return log.split("reloading the page").length - 1;
}

async function webProcesses(parent) {
  const children = await runProgram("pgrep", ["-P", String(parent)]).catch(() => "");
  const pages = [];
  for (const pid of children.split("\n").filter(Boolean)) {
    const name = await readFile(`/proc/${pid}/comm`, "utf8").catch(() => "");
    if (name.startsWith("WebKitWebProces")) pages.push(Number(pid));
  }
  return pages;
}

// A point in the empty middle of the title bar.
async function titleBarColour(window) {
  const point = { x: window.x + Math.round(window.width / 2), y: window.y + 17 };
  return [...(await screenPixels({ ...point, width: 1, height: 1 }))];
}

// A rectangle of a picture `width` pixels wide, as 8-bit RGB bytes row by row.
function crop(picture, width, { x, y, width: w, height: h }) {
  const rows = [];
  for (let row = y; row < y + h; row += 1)
    rows.push(picture.subarray((row * width + x) * 3, (row * width + x + w) * 3));
  return Buffer.concat(rows);
}

// How many pixels of a picture are near white, as the axes' labels and the first line are drawn.
function brightPixels(picture) {
  let count = 0;
  for (let i = 0; i < picture.length; i += 3)
    if (picture[i] + picture[i + 1] + picture[i + 2] > 450) count += 1;
  return count;
}

const near = (colour, expected) => colour.every((c, i) => Math.abs(c - expected[i]) <= 8);

// How many pixels of two pictures of the same size differ to the eye: a text drawn anew is the
// same picture, and one other digit changes dozens.
function changedPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 3)
    if ([0, 1, 2].some((c) => Math.abs(a[i + c] - b[i + c]) > 24)) count += 1;
  return count;
}

// Mean difference per channel of two pictures of the same size.
function distance(a, b) {
  let sum = 0;
  for (let i = 0; i < a.length; i += 1) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
}
