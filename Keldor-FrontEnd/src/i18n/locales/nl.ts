import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} ${name}-bets – Er moet minstens 1 geldige bet groter dan 0 zijn.`,
  betSizes: `${position} ${name}-bets – Elke bet moet een geheel getal van 0 of meer zijn.`,
  betsLimit: `${position} ${name}-bets – Elke bet mag hoogstens {{sizeLimit}} % van de pot zijn.`,
  raises: `${position} ${name}-raises – Er moet minstens 1 geldige raise groter dan 0 zijn.`,
  raiseSizes: `${position} ${name}-raises – Elke raise moet een geheel getal van 0 of meer zijn.`,
  raisesLimit: `${position} ${name}-raises – Elke raise mag hoogstens {{sizeLimit}} % van de pot zijn.`,
  allIn: `${position} ${name}-all-in – Moet geldig zijn.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} range – Het board blokkeert je ${lower} range, je hebt minstens één vrije hand nodig.`,
    range: `${position} range – Je range moet minstens één hand bevatten.`,
  },
  flop: street(position, "Flop"),
  turn: street(position, "Turn"),
  river: street(position, "River"),
});
const support =
  "Blijft het probleem bestaan, neem dan contact op met support of mail ons op {{supportEmail}}";
const checkParameters =
  "Controleer of alle ingevoerde startparameters geldig zijn en probeer het opnieuw.";

const nl: Translation = {
  common: {
    outOfPosition: "Out of position",
    inPosition: "In position",
    oop: "OOP",
    ip: "IP",
    combos: "Combo's",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Hand",
    strategy: "Strategie",
    frequency: "Freq.",
    solve: "Oplossen",
    stop: "Stoppen",
    stopping: "Stopt",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} uur",
    minutesSeconds: "{{minutes}}:{{seconds}} min",
    seconds_one: "{{count}} sec",
    seconds_other: "{{count}} sec",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Strategie + EV",
        strategyEQ: "Strategie + EQ",
        strategyEQR: "Strategie + EQR",
        range: "Range",
      },
      hands: "Handen",
      equities: "Equity's",
      ranges: "Ranges",
      reset: "Herstellen",
    },
    pocketHands: { squares: "Vakken", handsTable: "Handentabel" },
    madeHands: { madeHands: "Gemaakte handen", drawsAndCombos: "Draws & combo's" },
    lowerPanel: { pocketHands: "Starthanden", madeHands: "Gemaakte handen", actions: "Acties" },
  },
  buttons: { clear: "Wissen", continue: "Doorgaan" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Folden",
    check: "Checken",
    call: "Callen",
    bet: "Betten",
    raise: "Raisen",
    allIn: "All-in",
  },
  menuBar: { help: "Help" },
  playerActionsNode: { toAct: "Aan de beurt" },
  chanceSelector: { select: "Kies {{street}}" },
  gameInfo: {
    elapsed: "Verstreken",
    timeLeft: "Resterend",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Exploiteer\u00ADbaarheid",
    ofPot: "van de pot",
    new: "Nieuw",
  },
  setUpMenu: {
    title: "Spelopzet",
    description: "Stel je simulatie in.",
    memoryUsage: { callToAction: "Klik mij! -->", title: "Geheugengebruik" },
    basicGameSettings: {
      title: "Basisinstellingen",
      startingPot: "Startpot",
      smallestStack: "Kleinste stack",
      rake: "Rake",
      rakeCap: "Rake-plafond",
    },
    advancedGameSettings: {
      title: "Geavanceerde instellingen",
      allInThreshold: "All-in-drempel",
      mergingThreshold: "Samenvoegdrempel",
      maxActions: "Max. acties",
      targetExploitability: "Doel-exploiteerbaarheid",
    },
    boardSettings: { title: "Board-instellingen", selectBoard: "Board kiezen" },
    playerSettings: {
      oopTitle: "Instellingen out of position",
      ipTitle: "Instellingen in position",
      copyOtherBets: "Andere bets kopiëren",
      range: "Range",
      selectRange: "Range kiezen",
      flopActions: "Flop-acties",
      turnActions: "Turn-acties",
      riverActions: "River-acties",
      allowedBets: "Toegestane bets",
      allowedRaises: "Toegestane raises",
      addAllIn: "All-in toevoegen",
    },
    buttons: { solve: "Oplossen", buildTreeOnly: "Alleen boom bouwen" },
    validationErrors: {
      topMessage: "Los de volgende problemen op:",
      startingPot: "Startpot – Moet groter dan 0 zijn.",
      effectiveStack: "Effectieve stack – Moet groter dan 0 zijn.",
      chipLimit:
        "Startpot en kleinste stack – De startpot plus twee keer de kleinste stack mag niet meer dan {{chipLimit}} chips zijn.",
      rake: "Rake – Moet tussen 0 en 100 liggen. 0 zet de rake uit.",
      rakeCap: "Rake-plafond – Moet groter dan of gelijk aan 0 zijn. 0 zet het plafond uit.",
      rakeCapLimit: "Rake-plafond – Mag niet meer dan {{chipLimit}} chips zijn.",
      allInThreshold:
        "All-in-drempel – Moet groter dan of gelijk aan 0 zijn. 0 zet de all-in-drempel uit.",
      mergingThreshold:
        "Samenvoegdrempel – Moet groter dan of gelijk aan 0 zijn. 0 zet de samenvoegdrempel uit.",
      maxNumberOfActions: "Max. aantal acties per ronde – Moet groter dan of gelijk aan 0 zijn.",
      targetExploitability:
        "Exploiteerbaarheid – Moet groter dan of gelijk aan 0 zijn. Bij 0 wordt getraind tot je stopt.",
      wholeNumber: {
        startingPot: "Startpot – Moet een geheel getal zijn.",
        effectiveStack: "Effectieve stack – Moet een geheel getal zijn.",
        rakeCap: "Rake-plafond – Moet een geheel getal zijn.",
        maxNumberOfActions: "Max. aantal acties per ronde – Moet een geheel getal zijn.",
      },
      number: {
        rake: "Rake – Moet een getal zijn.",
        allInThreshold: "All-in-drempel – Moet een getal zijn.",
        mergingThreshold: "Samenvoegdrempel – Moet een getal zijn.",
        targetExploitability: "Exploiteerbaarheid – Moet een getal zijn.",
      },
      tooLarge: {
        maxNumberOfActions: "Max. aantal acties per ronde – Het getal is te groot.",
        allInThreshold: "All-in-drempel – Het getal is te groot.",
        mergingThreshold: "Samenvoegdrempel – Het getal is te groot.",
        targetExploitability: "Exploiteerbaarheid – Het getal is te groot.",
      },
      board: "Board – Je moet minstens 3 kaarten voor het board kiezen.",
      rangesNeverMeet:
        "Ranges – De twee ranges hebben geen handen die elkaar op dit board kunnen treffen.",
      oop: player("Out of position", "out-of-position"),
      ip: player("In position", "in-position"),
    },
  },
  rangeSelector: { weight: "Gewicht" },
  equityChart: { weak: "Zwak", strong: "Sterk" },
  madeHands: {
    madeHands: {
      highCard: "Hoge kaart",
      aceHigh: "Aas hoog",
      pair: "Paar",
      underPair: "Onderpaar",
      bottomPair: "Laagste paar",
      middlePair: "Middelste paar",
      topPair: "Toppaar",
      overPair: "Overpaar",
      twoPair: "Twee paar",
      topTwoPair: "Hoogste twee paar",
      threeOfAKind: "Trips",
      set: "Set",
      straight: "Straight",
      bottomStraight: "Lage straight",
      middleStraight: "Middelste straight",
      nutStraight: "Nut-straight",
      flush: "Flush",
      nutFlush: "Nut-flush",
      fullHouse: "Full house",
      fourOfAKind: "Carré",
      straightFlush: "Straight flush",
      royalFlush: "Royal flush",
    },
    drawsAndCombos: {
      flopOesd: "Open-ended straightdraw flop",
      turnOesd: "Open-ended straightdraw turn",
      flopGutShot: "Gutshot flop",
      turnGutShot: "Gutshot turn",
      flopDoubleGutShot: "Dubbele gutshot flop",
      turnDoubleGutShot: "Dubbele gutshot turn",
      flopFlushDraw: "Flushdraw flop",
      turnFlushDraw: "Flushdraw turn",
      ppFlopStraightDraw: "PP + straightdraw flop",
      ppTurnStraightDraw: "PP + straightdraw turn",
      ppFlopFlushDraw: "PP + flushdraw flop",
      ppTurnFlushDraw: "PP + flushdraw turn",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Fout bij het bouwen van de boom",
      description: `Er is een fout opgetreden bij het bouwen van de boom.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Fout bij het schatten van de grootte",
      description: `Er is een fout opgetreden bij het schatten van de grootte van de boom.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Fout bij het ophalen van handen",
      description: `Er is een fout opgetreden bij het ophalen van de handen van de gekozen knoop.\n\nProbeer het opnieuw.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Fout bij het ophalen van acties",
      description: `Er is een fout opgetreden bij het ophalen van de volgende spelersactie.\n\nProbeer het opnieuw.\n\n${support}`,
    },
    solvingError: {
      title: "Fout bij het oplossen",
      description: `Er is een fout opgetreden bij het oplossen van de huidige simulatie.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Onvoldoende geheugen",
      description:
        "Het beschikbare geheugen is op en Keldor kan niet verder.\n\n" +
        "Sluit alle andere achtergrondprogramma's zodat Keldor zoveel mogelijk geheugen heeft. Is er dan nog steeds te weinig geheugen, verwijder dan enkele betopties in het opzetmenu om de spelboom te vereenvoudigen. Meestal maken turn- en riveropties de boom het grootst; je kunt ook de all-in-drempel en de betdrempel verhogen om delen van de boom automatisch te vereenvoudigen. Meer informatie vind je in de documentatie op onze website {{website}}.\n\n" +
        'Klik op de knop "Geheugengebruik" bovenaan het opzetmenu om te controleren of je spelboom niet te groot is en of er genoeg systeemgeheugen is.',
    },
    limitedMemoryWarning: {
      title: "Meer dan 80% van het systeemgeheugen in gebruik.",
      description:
        "Deze spelboom gebruikt meer dan 80% van het beschikbare systeemgeheugen.\n\n" +
        "Keldor of je systeem kan hierdoor instabiel worden en vastlopen. Je kunt deze boom nog steeds oplossen, maar het is verstandig hem te vereenvoudigen.\n\n" +
        "Klik op Oplossen om de simulatie te starten.",
    },
  },
  dialogButtons: { ok: "OK", yes: "Ja", no: "Nee" },
  updater: {
    updateRequest: "Er is een update voor Keldor beschikbaar! Wil je nu bijwerken?",
    error: "De update is mislukt. Blijft dit gebeuren, neem dan contact op met support.",
  },
  language: { auto: "Automatisch", ...languageNames },
};

export default nl;
