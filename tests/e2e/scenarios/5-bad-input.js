import { answerDialog, waitForDialog } from "../lib/desktop.js";
import { dialogsAsked, forgetCommands, invoke, sentCommands } from "../lib/host.js";
import {
  PLAYERS,
  buildFromMenu,
  chooseBoard,
  clearRange,
  enterSpot,
  field,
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
import { LONG, assert, click, settle, typeInto } from "../lib/ui.js";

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
  {
    what: "a bet of more than a thousand pots",
    enter: async (browser) => {
      await typeInto(browser, await field(browser, "Allowed Bets 1"), "100001");
    },
    line: "Out-Of-Position Flop Bets - Each bet must be at most 100,000 % of the pot.",
  },
  {
    what: "a final pot beyond the chip amounts the game tree holds",
    enter: async (browser) => {
      await typeInto(browser, await field(browser, "Starting Pot"), "4294967196");
      await typeInto(browser, await field(browser, "Smallest Stack"), "50");
    },
    line:
      "Starting Pot and Smallest Stack - The starting pot plus twice the smallest stack must " +
      "not exceed 4,294,967,295 chips.",
  },
];

async function expectDialog(app, browser, label, timeout) {
  const dialog = await waitForDialog(browser, timeout);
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

  // A spot larger than the machine's memory is refused by the build, before
  // anything is allocated, with the out-of-memory dialog.
  await paintTopRange(browser, PLAYERS[0], 100);
  await enterSpot(browser, hugeFlopSpot);
  const { needed, total } = await memoryEstimate(browser);
  assert(needed > total, `the spot needs ${needed} of ${total} bytes`);
  await menuButton(browser, "Solve");
  const failure = await expectDialog(app, browser, "out-of-memory", LONG);
  assert(failure.title === "Out Of Memory Error", `the build failed with "${failure.title}"`);
  const sent = await sentCommands(browser);
  assert(!sent.includes("solve_post_flop"), "a solve was sent for the refused tree");

  // Still usable: the menu stays open, and a small spot entered there builds
  // and solves.
  await enterSpot(browser, riverSpot);
  await solveFromMenu(browser);
  await waitForGameInfo(
    browser,
    (info) => info.button === "Solve" && info.exploitability <= riverSpot.target,
    "the small spot did not solve after the failure",
    LONG,
  );
  // A decimal rake, typed as the user writes it, is the rake the host builds with.
  await click(browser, "New");
  await typeInto(browser, await field(browser, "Rake"), "2.5");
  await settle(browser);
  await app.screenCapture("decimal-rake");
  await buildFromMenu(browser, "Build Tree Only");
  const built = await invoke(browser, "get_starting_params");
  assert(built.rake === 0.025, `the host built a rake of ${built.rake}`);
  await click(browser, "New");
  const rake = await (await field(browser, "Rake")).getValue();
  assert(rake === "2.5", `the menu reads the rake back as ${rake}`);
}
