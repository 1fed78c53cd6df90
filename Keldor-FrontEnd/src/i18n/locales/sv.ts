import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – Satsningar på ${name} – Minst 1 giltig satsning större än 0 krävs.`,
  betSizes: `${position} – Satsningar på ${name} – Varje satsning måste vara ett heltal, 0 eller större.`,
  betsLimit: `${position} – Satsningar på ${name} – Varje satsning får vara högst {{sizeLimit}} % av potten.`,
  raises: `${position} – Höjningar på ${name} – Minst 1 giltig höjning större än 0 krävs.`,
  raiseSizes: `${position} – Höjningar på ${name} – Varje höjning måste vara ett heltal, 0 eller större.`,
  raisesLimit: `${position} – Höjningar på ${name} – Varje höjning får vara högst {{sizeLimit}} % av potten.`,
  allIn: `${position} – All-in på ${name} – Måste vara giltig.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} – Range – Brädet blockerar din range ${lower}, du behöver minst en fri hand.`,
    range: `${position} – Range – Din range måste innehålla minst en hand.`,
  },
  flop: street(position, "floppen"),
  turn: street(position, "turnen"),
  river: street(position, "rivern"),
});
const support = "Om problemet kvarstår, kontakta supporten eller mejla oss på {{supportEmail}}";
const checkParameters = "Kontrollera att alla angivna startparametrar är giltiga och försök igen.";

const sv: Translation = {
  common: {
    outOfPosition: "Ur position",
    inPosition: "I position",
    oop: "OOP",
    ip: "IP",
    combos: "Kombos",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Hand",
    strategy: "Strategi",
    frequency: "Frekv.",
    solve: "Lös",
    stop: "Stoppa",
    stopping: "Stoppar",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} tim",
    minutesSeconds: "{{minutes}}:{{seconds}} min",
    seconds_one: "{{count}} sek",
    seconds_other: "{{count}} sek",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Strategi + EV",
        strategyEQ: "Strategi + EQ",
        strategyEQR: "Strategi + EQR",
        range: "Range",
      },
      hands: "Händer",
      equities: "Equity",
      ranges: "Ranges",
      reset: "Återställ",
    },
    pocketHands: { squares: "Rutor", handsTable: "Handtabell" },
    madeHands: { madeHands: "Färdiga händer", drawsAndCombos: "Drag och kombos" },
    lowerPanel: { pocketHands: "Starthänder", madeHands: "Färdiga händer", actions: "Handlingar" },
  },
  buttons: { clear: "Rensa", continue: "Fortsätt" },
  rounds: { flop: "Flopp", turn: "Turn", river: "River" },
  actions: {
    fold: "Lägg",
    check: "Checka",
    call: "Syna",
    bet: "Satsa",
    raise: "Höj",
    allIn: "All-in",
  },
  menuBar: { help: "Hjälp" },
  playerActionsNode: { toAct: "Att agera" },
  chanceSelector: { select: "Välj {{street}}" },
  gameInfo: {
    elapsed: "Förfluten tid",
    timeLeft: "Tid kvar",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Exploater\u00ADbarhet",
    ofPot: "av potten",
    new: "Ny",
  },
  setUpMenu: {
    title: "Spelinställning",
    description: "Konfigurera din simulering.",
    memoryUsage: { callToAction: "Klicka här! -->", title: "Minnesanvändning" },
    basicGameSettings: {
      title: "Grundinställningar",
      startingPot: "Startpott",
      smallestStack: "Minsta stack",
      rake: "Rake",
      rakeCap: "Raketak",
    },
    advancedGameSettings: {
      title: "Avancerade inställningar",
      allInThreshold: "All-in-tröskel",
      mergingThreshold: "Sammanslagningströskel",
      maxActions: "Max handlingar",
      targetExploitability: "Mål för exploaterbarhet",
    },
    boardSettings: { title: "Brädinställningar", selectBoard: "Välj bräde" },
    playerSettings: {
      oopTitle: "Inställningar ur position",
      ipTitle: "Inställningar i position",
      copyOtherBets: "Kopiera andra satsningar",
      range: "Range",
      selectRange: "Välj range",
      flopActions: "Handlingar på floppen",
      turnActions: "Handlingar på turnen",
      riverActions: "Handlingar på rivern",
      allowedBets: "Tillåtna satsningar",
      allowedRaises: "Tillåtna höjningar",
      addAllIn: "Lägg till all-in",
    },
    buttons: { solve: "Lös", buildTreeOnly: "Bygg bara trädet" },
    validationErrors: {
      topMessage: "Åtgärda följande problem:",
      startingPot: "Startpott – Måste vara större än 0.",
      effectiveStack: "Effektiv stack – Måste vara större än 0.",
      chipLimit:
        "Startpott och minsta stack – Startpotten plus två gånger den minsta stacken får inte överstiga {{chipLimit}} marker.",
      rake: "Rake – Måste vara mellan 0 och 100. 0 stänger av rake.",
      rakeCap: "Raketak – Måste vara större än eller lika med 0. 0 stänger av raketaket.",
      rakeCapLimit: "Raketak – Får inte överstiga {{chipLimit}} marker.",
      allInThreshold:
        "All-in-tröskel – Måste vara större än eller lika med 0. 0 stänger av all-in-tröskeln.",
      mergingThreshold:
        "Sammanslagningströskel – Måste vara större än eller lika med 0. 0 stänger av sammanslagningströskeln.",
      maxNumberOfActions: "Max antal handlingar per runda – Måste vara större än eller lika med 0.",
      targetExploitability:
        "Exploaterbarhet – Måste vara större än eller lika med 0. Vid 0 tränas det tills du stoppar.",
      wholeNumber: {
        startingPot: "Startpott – Måste vara ett heltal.",
        effectiveStack: "Effektiv stack – Måste vara ett heltal.",
        rakeCap: "Raketak – Måste vara ett heltal.",
        maxNumberOfActions: "Max antal handlingar per runda – Måste vara ett heltal.",
      },
      number: {
        rake: "Rake – Måste vara ett tal.",
        allInThreshold: "All-in-tröskel – Måste vara ett tal.",
        mergingThreshold: "Sammanslagningströskel – Måste vara ett tal.",
        targetExploitability: "Exploaterbarhet – Måste vara ett tal.",
      },
      tooLarge: {
        maxNumberOfActions: "Max antal handlingar per runda – Talet är för stort.",
        allInThreshold: "All-in-tröskel – Talet är för stort.",
        mergingThreshold: "Sammanslagningströskel – Talet är för stort.",
        targetExploitability: "Exploaterbarhet – Talet är för stort.",
      },
      board: "Bräde – Du måste välja minst 3 kort till brädet.",
      rangesNeverMeet: "Ranges – De två rangerna har inga händer som kan mötas på det här brädet.",
      oop: player("Ur position", "ur position"),
      ip: player("I position", "i position"),
    },
  },
  rangeSelector: { weight: "Vikt" },
  equityChart: { weak: "Svag", strong: "Stark" },
  madeHands: {
    madeHands: {
      highCard: "Högt kort",
      aceHigh: "Ess högt",
      pair: "Par",
      underPair: "Underpar",
      bottomPair: "Lägsta par",
      middlePair: "Mittenpar",
      topPair: "Topp-par",
      overPair: "Överpar",
      twoPair: "Två par",
      topTwoPair: "Två högsta par",
      threeOfAKind: "Triss",
      set: "Set",
      straight: "Stege",
      bottomStraight: "Låg stege",
      middleStraight: "Mittenstege",
      nutStraight: "Nötstege",
      flush: "Färg",
      nutFlush: "Nötfärg",
      fullHouse: "Kåk",
      fourOfAKind: "Fyrtal",
      straightFlush: "Färgstege",
      royalFlush: "Royal straight flush",
    },
    drawsAndCombos: {
      flopOesd: "Öppet stegdrag floppen",
      turnOesd: "Öppet stegdrag turnen",
      flopGutShot: "Gutshot floppen",
      turnGutShot: "Gutshot turnen",
      flopDoubleGutShot: "Dubbel gutshot floppen",
      turnDoubleGutShot: "Dubbel gutshot turnen",
      flopFlushDraw: "Färgdrag floppen",
      turnFlushDraw: "Färgdrag turnen",
      ppFlopStraightDraw: "PP + stegdrag floppen",
      ppTurnStraightDraw: "PP + stegdrag turnen",
      ppFlopFlushDraw: "PP + färgdrag floppen",
      ppTurnFlushDraw: "PP + färgdrag turnen",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Fel när trädet byggdes",
      description: `Ett fel uppstod när trädet skulle byggas.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Fel vid storleksuppskattning",
      description: `Ett fel uppstod när trädets storlek skulle uppskattas.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Fel vid hämtning av händer",
      description: `Ett fel uppstod när händerna för den valda noden skulle hämtas.\n\nFörsök igen.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Fel vid hämtning av handlingar",
      description: `Ett fel uppstod när spelarens nästa handling skulle hämtas.\n\nFörsök igen.\n\n${support}`,
    },
    solvingError: {
      title: "Fel vid lösning",
      description: `Ett fel uppstod när den aktuella simuleringen skulle lösas.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Slut på minne",
      description:
        "Det tillgängliga minnet är slut och Keldor kan inte fortsätta.\n\n" +
        "Stäng alla andra bakgrundsprogram så att Keldor får så mycket minne som möjligt. Räcker minnet ändå inte måste du ta bort några satsningsalternativ i inställningsmenyn för att förenkla spelträdet. Oftast är det turn- och riveralternativen som gör trädet störst; du kan också höja all-in-tröskeln och satsningströskeln för att förenkla delar av trädet automatiskt. Läs mer i dokumentationen på vår webbplats {{website}}.\n\n" +
        'Klicka på knappen "Minnesanvändning" överst i inställningsmenyn för att se att ditt spelträd inte är för stort och att systemminnet räcker.',
    },
    limitedMemoryWarning: {
      title: "Över 80 % av systemminnet används.",
      description:
        "Det här spelträdet använder över 80 % av det tillgängliga systemminnet.\n\n" +
        "Det kan göra Keldor eller ditt system instabilt och få det att krascha. Du kan fortfarande lösa trädet, men det är klokt att förenkla det.\n\n" +
        "Klicka på Lös för att starta simuleringen.",
    },
  },
  dialogButtons: { ok: "OK", yes: "Ja", no: "Nej" },
  updater: {
    updateRequest: "Det finns en uppdatering för Keldor! Vill du uppdatera nu?",
    error: "Uppdateringen misslyckades. Kontakta supporten om det fortsätter.",
  },
  language: { auto: "Automatiskt", ...languageNames },
};

export default sv;
