import { answerDialog, keldorPid, limitMemory, waitForDialog } from "../lib/desktop.js";
import { dialogsAsked, forgetCommands, sentCommands } from "../lib/host.js";
import {
  PLAYERS,
  chooseBoard,
  clearRange,
  enterSpot,
  hugeFlopSpot,
  memoryEstimate,
  menuBoard,
  menuButton,
  paintTopRange,
  riverSpot,
  solveFromMenu,
  startKeldor,
  waitForGameInfo,
} from "../lib/keldor.js";
import { LONG, assert, click } from "../lib/ui.js";

export const title =
  "refused input shows its message and sends nothing; a spot too large for memory fails cleanly";

const HOST_WORK = ["build_post_flop_tree", "estimate_post_flop_tree_size", "stop_post_flop"];

const REFUSALS = [
  {
    what: "a card picked twice",
    enter: async (browser) => {
      // A second click on a picked card takes it off again.
      await chooseBoard(browser, ["K♠", "7♥", "7♥", "2♦"]);
      const board = (await menuBoard(browser)).join(" ");
      assert(board === "K♠ 2♦", `the board shows ${board}`);
    },
    line: "Board - You must select a minimum of 3 cards for the board.",
  },
  {
    what: "an empty range",
    enter: async (browser) => {
      await chooseBoard(browser, riverSpot.board);
      await clearRange(browser, PLAYERS[0]);
    },
    line: "Out-Of-Position Range - You must have at least one hand in your range.",
  },
];

async function expectDialog(app, browser, label) {
  const dialog = await waitForDialog(browser);
  await app.screenCapture(label);
  const asked = (await dialogsAsked(browser)).at(-1);
  await answerDialog(dialog);
  return asked;
}

export async function run(app) {
  const browser = await startKeldor(app);

  for (const { what, enter, line } of REFUSALS) {
    await enter(browser);
    await forgetCommands(browser);
    await menuButton(browser, "Build Tree Only");
    const { message } = await expectDialog(app, browser, "refused");
    const lines = message.split("\n");
    assert(
      lines[0] === "Please fix the following issues:" && lines[1] === "",
      `${what}: ${message}`,
    );
    assert(lines.includes(`• ${line}`), `${what} gave the message:\n${message}`);
    const sent = (await sentCommands(browser)).filter((command) => HOST_WORK.includes(command));
    assert(sent.length === 0, `${what} still sent ${sent.join(", ")}`);
  }

  // A machine with little memory left: the spot needs more than the program may take.
  await paintTopRange(browser, PLAYERS[0], 100);
  await enterSpot(browser, hugeFlopSpot);
  const needed = await memoryEstimate(browser);
  await limitMemory(await keldorPid(), hugeFlopSpot.memoryLeft);
  assert(needed > hugeFlopSpot.memoryLeft, `the spot needs only ${needed} bytes`);
  await menuButton(browser, "Solve");
  const { title: shown } = await expectDialog(app, browser, "out-of-memory");
  assert(shown === "Out Of Memory Error", `the dialog after solving was "${shown}"`);

  // Still usable: a small spot builds and solves.
  if (await browser.$('//aside[@aria-label="Game Set-Up"][@aria-hidden="true"]').isExisting())
    await click(browser, "New");
  await enterSpot(browser, riverSpot);
  await solveFromMenu(browser);
  await waitForGameInfo(
    browser,
    (info) => info.button === "Solve" && info.exploitability <= riverSpot.target,
    "the small spot did not solve after the failure",
    LONG,
  );
}
