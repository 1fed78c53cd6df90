// The English texts are the source of every key: other languages carry the same keys, and a key
// missing there falls back to the text here.

const playerValidation = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} Range - The board blocks your ${lower} range, you must have at-least one free hand.`,
    range: `${position} Range - You must have at least one hand in your range.`,
  },
  ...Object.fromEntries(
    (["Flop", "Turn", "River"] as const).map((street) => [
      street.toLowerCase(),
      {
        bets: `${position} ${street} Bets - Must have at least 1 valid bet greater than 0.`,
        betSizes: `${position} ${street} Bets - Each bet must be a whole number, 0 or more.`,
        betsLimit: `${position} ${street} Bets - Each bet must be at most {{sizeLimit}} % of the pot.`,
        raises: `${position} ${street} Raises - Must have at least 1 valid raise greater than 0.`,
        raiseSizes: `${position} ${street} Raises - Each raise must be a whole number, 0 or more.`,
        raisesLimit: `${position} ${street} Raises - Each raise must be at most {{sizeLimit}} % of the pot.`,
        allIn: `${position} ${street} All-In - Must be valid.`,
      },
    ]),
  ),
});

type StreetValidation = Record<
  "bets" | "betSizes" | "betsLimit" | "raises" | "raiseSizes" | "raisesLimit" | "allIn",
  string
>;
type PlayerValidation = {
  blockedRanges: Record<"unblocked" | "range", string>;
} & Record<"flop" | "turn" | "river", StreetValidation>;

const support = "If the problem persists please contact support or email us at {{supportEmail}}";
const checkParameters =
  "Make sure all of your inputted starting parameters are valid and try again.";

export const en = {
  common: {
    outOfPosition: "Out-Of-Position",
    inPosition: "In-Position",
    oop: "OOP",
    ip: "IP",
    combos: "Combos",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Hand",
    strategy: "Strategy",
    frequency: "Freq",
    solve: "Solve",
    stop: "Stop",
    stopping: "Stopping",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} Hours",
    minutesSeconds: "{{minutes}}:{{seconds}} Mins",
    seconds_one: "{{count}} Secs",
    seconds_other: "{{count}} Secs",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Strategy + EV",
        strategyEQ: "Strategy + EQ",
        strategyEQR: "Strategy + EQR",
        range: "Range",
      },
      hands: "Hands",
      equities: "Equities",
      ranges: "Ranges",
      reset: "Reset",
    },
    pocketHands: { squares: "Squares", handsTable: "Hands Table" },
    madeHands: { madeHands: "Made Hands", drawsAndCombos: "Draws & Combos" },
    lowerPanel: { pocketHands: "Pocket Hands", madeHands: "Made Hands", actions: "Actions" },
  },
  buttons: { clear: "Clear", continue: "Continue" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Fold",
    check: "Check",
    call: "Call",
    bet: "Bet",
    raise: "Raise",
    allIn: "All-In",
  },
  menuBar: { help: "Help" },
  playerActionsNode: { toAct: "To Act" },
  chanceSelector: { select: "Select {{street}}" },
  gameInfo: {
    elapsed: "Elapsed",
    timeLeft: "Time Left",
    exploitability: "Exploitability",
    ofPot: "Of Pot",
    new: "New",
  },
  setUpMenu: {
    title: "Game Set-Up",
    description: "Configure your simulation.",
    memoryUsage: { callToAction: "Click Me! -->", title: "Memory Usage" },
    basicGameSettings: {
      title: "Basic Game Settings",
      startingPot: "Starting Pot",
      smallestStack: "Smallest Stack",
      rake: "Rake",
      rakeCap: "Rake Cap",
    },
    advancedGameSettings: {
      title: "Advanced Game Settings",
      allInThreshold: "All-In Threshold",
      mergingThreshold: "Merging Threshold",
      maxActions: "Max Actions",
      targetExploitability: "Target Exploitability",
    },
    boardSettings: { title: "Board Settings", selectBoard: "Select Board" },
    playerSettings: {
      oopTitle: "Out-Of-Position Settings",
      ipTitle: "In-Position Settings",
      copyOtherBets: "Copy Other Bets",
      range: "Range",
      selectRange: "Select Range",
      flopActions: "Flop Actions",
      turnActions: "Turn Actions",
      riverActions: "River Actions",
      allowedBets: "Allowed Bets",
      allowedRaises: "Allowed Raises",
      addAllIn: "Add All-In",
    },
    buttons: { solve: "Solve", buildTreeOnly: "Build Tree Only" },
    validationErrors: {
      topMessage: "Please fix the following issues:",
      startingPot: "Starting Pot - Must be greater than 0.",
      effectiveStack: "Effective Stack - Must be greater than 0.",
      chipLimit:
        "Starting Pot and Smallest Stack - The starting pot plus twice the smallest stack must not exceed {{chipLimit}} chips.",
      rake: "Rake - Must be between 0 and 100. 0 turns rake off.",
      rakeCap: "Rake Cap - Must be greater than or equal to 0. 0 turns the rake cap off.",
      rakeCapLimit: "Rake Cap - Must not exceed {{chipLimit}} chips.",
      allInThreshold:
        "All-In Threshold - Must be greater than or equal to 0. 0 turns the all-in threshold off.",
      mergingThreshold:
        "Merging Threshold - Must be greater than or equal to 0. 0 turns the merging threshold off.",
      maxNumberOfActions: "Max Number Of Actions Per Round - Must be greater or equal to 0.",
      targetExploitability:
        "Exploitability - Must be greater than or equal to 0. 0 trains until stopped.",
      // A text that is no number of its field's kind: the bounds above are never the reason.
      wholeNumber: {
        startingPot: "Starting Pot - Must be a whole number.",
        effectiveStack: "Effective Stack - Must be a whole number.",
        rakeCap: "Rake Cap - Must be a whole number.",
        maxNumberOfActions: "Max Number Of Actions Per Round - Must be a whole number.",
      },
      number: {
        rake: "Rake - Must be a number.",
        allInThreshold: "All-In Threshold - Must be a number.",
        mergingThreshold: "Merging Threshold - Must be a number.",
        targetExploitability: "Exploitability - Must be a number.",
      },
      // A number of more digits than the field can hold, in a field without a limit of its own.
      tooLarge: {
        maxNumberOfActions: "Max Number Of Actions Per Round - The number is too large.",
        allInThreshold: "All-In Threshold - The number is too large.",
        mergingThreshold: "Merging Threshold - The number is too large.",
        targetExploitability: "Exploitability - The number is too large.",
      },
      board: "Board - You must select a minimum of 3 cards for the board.",
      rangesNeverMeet: "Ranges - The two ranges share no hands that can meet on this board.",
      oop: playerValidation("Out-Of-Position", "out-of-position") as PlayerValidation,
      ip: playerValidation("In-Position", "in-position") as PlayerValidation,
    },
  },
  rangeSelector: { weight: "Weight" },
  equityChart: { weak: "Weak", strong: "Strong" },
  madeHands: {
    madeHands: {
      highCard: "High Card",
      aceHigh: "Ace High",
      pair: "Pair",
      underPair: "Underpair",
      bottomPair: "Bottom Pair",
      middlePair: "Middle Pair",
      topPair: "Top Pair",
      overPair: "Overpair",
      twoPair: "Two Pair",
      topTwoPair: "Top Two Pair",
      threeOfAKind: "Trips",
      set: "Set",
      straight: "Str",
      bottomStraight: "Bottom Str",
      middleStraight: "Middle Str",
      nutStraight: "Nut Str",
      flush: "Flush",
      nutFlush: "Nut Flush",
      fullHouse: "Full House",
      fourOfAKind: "Quads",
      straightFlush: "Str Flush",
      royalFlush: "Royal Flush",
    },
    drawsAndCombos: {
      flopOesd: "Flop OESD Draw",
      turnOesd: "Turn OESD Draw",
      flopGutShot: "Flop Gutshot",
      turnGutShot: "Turn Gutshot",
      flopDoubleGutShot: "Flop Double Gutshot",
      turnDoubleGutShot: "Turn Double Gutshot",
      flopFlushDraw: "Flop Flush Draw",
      turnFlushDraw: "Turn Flush Draw",
      ppFlopStraightDraw: "PP + Flop Str Draw",
      ppTurnStraightDraw: "PP + Turn Str Draw",
      ppFlopFlushDraw: "PP + Flop Flush Draw",
      ppTurnFlushDraw: "PP + Turn Flush Draw",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Tree Build Error",
      description: `There was an error whilst trying to build the tree.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Tree Size Estimation Error",
      description: `There was an error whilst trying to estimate the size of the tree.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Hands Retrieval Error",
      description: `There was an error whilst trying to get the hands from the selected node.\n\nPlease try again.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Player Actions Retrieval Error",
      description: `There was an error whilst trying to get the next player action.\n\nPlease try again.\n\n${support}`,
    },
    solvingError: {
      title: "Solving Error",
      description: `There was an error whilst trying to solve the current simulation.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Out Of Memory Error",
      description:
        "You have run out of available memory and Keldor cannot proceed.\n\n" +
        "Try to close all other background applications to maximize the amount of memory for Keldor. " +
        "If you still do not have enough memory you must remove some of the betting options in the set-up menu to simplify the game tree. " +
        "Generally turn and river betting options increase the size of the tree most, you can also increase the all-in threshold as well as betting threshold to automatically simplify parts of the tree. " +
        "If you would like to know more please visit the documentation on our website at {{website}}.\n\n" +
        'You can click on the "Click To Estimate Memory Usage" button at the top of the set-up menu to make sure your game tree isn\'t too large and to make sure you have enough system memory.',
    },
    limitedMemoryWarning: {
      title: "Over 80% of system memory used.",
      description:
        "This game tree uses over 80% of available system memory.\n\n" +
        "This may make Keldor or your system unstable and potentially crash. You can still solve this game tree, but it is advisable to reduce the game tree's complexity.\n\n" +
        "You will need to click solve to begin the simulation.",
    },
  },
  // The buttons of the host's message dialogs, which show them as the page asks.
  dialogButtons: { ok: "OK", yes: "Yes", no: "No" },
  updater: {
    updateRequest: "There is an update available for Keldor! Would you like to update now?",
    error: "The update failed, if this continues, please contact support.",
  },
  language: {
    auto: "Auto",
    en: { label: "English", nativeLabel: "English" },
    ar: { label: "Arabic", nativeLabel: "العربية" },
    zh: { label: "Chinese", nativeLabel: "中文" },
    nl: { label: "Dutch", nativeLabel: "Nederlands" },
    fr: { label: "French", nativeLabel: "Français" },
    de: { label: "German", nativeLabel: "Deutsch" },
    hi: { label: "Hindi", nativeLabel: "हिन्दी" },
    it: { label: "Italian", nativeLabel: "Italiano" },
    ja: { label: "Japanese", nativeLabel: "日本語" },
    ko: { label: "Korean", nativeLabel: "한국어" },
    pl: { label: "Polish", nativeLabel: "Polski" },
    pt: { label: "Portuguese", nativeLabel: "Português" },
    ru: { label: "Russian", nativeLabel: "Русский" },
    es: { label: "Spanish", nativeLabel: "Español" },
    sv: { label: "Swedish", nativeLabel: "Svenska" },
    tr: { label: "Turkish", nativeLabel: "Türkçe" },
  },
};

export type Resource = typeof en;
