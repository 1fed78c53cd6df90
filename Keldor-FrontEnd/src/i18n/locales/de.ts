import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} ${name}-Bets – Mindestens eine gültige Bet-Größe über 0 ist nötig.`,
  betSizes: `${position} ${name}-Bets – Jede Bet-Größe muss eine ganze Zahl ab 0 sein.`,
  betsLimit: `${position} ${name}-Bets – Jede Bet-Größe darf höchstens {{sizeLimit}} % des Pots betragen.`,
  raises: `${position} ${name}-Raises – Mindestens eine gültige Raise-Größe über 0 ist nötig.`,
  raiseSizes: `${position} ${name}-Raises – Jede Raise-Größe muss eine ganze Zahl ab 0 sein.`,
  raisesLimit: `${position} ${name}-Raises – Jede Raise-Größe darf höchstens {{sizeLimit}} % des Pots betragen.`,
  allIn: `${position} ${name}-All-In – Muss gültig sein.`,
});
const player = (position: string) => ({
  blockedRanges: {
    unblocked: `${position} Range – Das Board blockiert deine ${position}-Range, du brauchst mindestens eine freie Hand.`,
    range: `${position} Range – Deine Range muss mindestens eine Hand enthalten.`,
  },
  flop: street(position, "Flop"),
  turn: street(position, "Turn"),
  river: street(position, "River"),
});
const support =
  "Wenn das Problem weiterhin besteht, wende dich bitte an den Support oder schreib uns an {{supportEmail}}";

// German players use the English poker names of hands, draws, ranges and equity on every screen;
// the words around them (actions, tables, buttons) stay German.
const de: Translation = {
  common: {
    outOfPosition: "Out of Position",
    inPosition: "In Position",
    oop: "OOP",
    ip: "IP",
    combos: "Combos",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Hand",
    strategy: "Strategie",
    frequency: "Freq.",
    solve: "Lösen",
    stop: "Stopp",
    stopping: "Stoppt",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} Std.",
    minutesSeconds: "{{minutes}}:{{seconds}} Min.",
    seconds_one: "{{count}} Sek.",
    seconds_other: "{{count}} Sek.",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Strategie + EV",
        strategyEQ: "Strategie + EQ",
        strategyEQR: "Strategie + EQR",
        range: "Range",
      },
      hands: "Hands",
      equities: "Equity",
      ranges: "Ranges",
      reset: "Zurücksetzen",
    },
    pocketHands: { squares: "Kacheln", handsTable: "Handtabelle" },
    madeHands: { madeHands: "Made Hands", drawsAndCombos: "Draws & Combos" },
    lowerPanel: { pocketHands: "Pocket Hands", madeHands: "Made Hands", actions: "Aktionen" },
  },
  buttons: { clear: "Leeren", continue: "Weiter" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Fold",
    check: "Check",
    call: "Call",
    bet: "Bet",
    raise: "Raise",
    allIn: "All-In",
  },
  menuBar: { help: "Hilfe" },
  playerActionsNode: { toAct: "Am Zug" },
  chanceSelector: { select: "{{street}} wählen" },
  gameInfo: {
    elapsed: "Vergangen",
    timeLeft: "Restzeit",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Ausnutz\u00ADbarkeit",
    ofPot: "vom Pot",
    new: "Neu",
  },
  setUpMenu: {
    title: "Spiel-Setup",
    description: "Konfiguriere deine Simulation.",
    memoryUsage: { callToAction: "Klick mich! -->", title: "Speicherbedarf" },
    basicGameSettings: {
      title: "Grundeinstellungen",
      startingPot: "Start-Pot",
      smallestStack: "Kleinster Stack",
      rake: "Rake",
      rakeCap: "Rake-Obergrenze",
    },
    advancedGameSettings: {
      title: "Erweiterte Einstellungen",
      allInThreshold: "All-In-Schwelle",
      mergingThreshold: "Zusammenführungsschwelle",
      maxActions: "Max. Aktionen",
      targetExploitability: "Ziel-Ausnutzbarkeit",
    },
    boardSettings: { title: "Board-Einstellungen", selectBoard: "Board wählen" },
    playerSettings: {
      oopTitle: "Out-of-Position-Einstellungen",
      ipTitle: "In-Position-Einstellungen",
      copyOtherBets: "Andere Bets kopieren",
      range: "Range",
      selectRange: "Range wählen",
      flopActions: "Flop-Aktionen",
      turnActions: "Turn-Aktionen",
      riverActions: "River-Aktionen",
      allowedBets: "Erlaubte Bets",
      allowedRaises: "Erlaubte Raises",
      addAllIn: "All-In hinzufügen",
    },
    buttons: { solve: "Lösen", buildTreeOnly: "Nur Baum erstellen" },
    validationErrors: {
      topMessage: "Bitte behebe folgende Probleme:",
      startingPot: "Start-Pot – Muss größer als 0 sein.",
      effectiveStack: "Effektiver Stack – Muss größer als 0 sein.",
      chipLimit:
        "Start-Pot und kleinster Stack – Start-Pot plus zweimal der kleinste Stack darf {{chipLimit}} Chips nicht überschreiten.",
      rake: "Rake – Muss zwischen 0 und 100 liegen. 0 schaltet den Rake aus.",
      rakeCap:
        "Rake-Obergrenze – Muss größer oder gleich 0 sein. 0 schaltet die Rake-Obergrenze aus.",
      rakeCapLimit: "Rake-Obergrenze – Darf {{chipLimit}} Chips nicht überschreiten.",
      allInThreshold:
        "All-In-Schwelle – Muss größer oder gleich 0 sein. 0 schaltet die All-In-Schwelle aus.",
      mergingThreshold:
        "Zusammenführungsschwelle – Muss größer oder gleich 0 sein. 0 schaltet die Zusammenführungsschwelle aus.",
      maxNumberOfActions: "Max. Anzahl Aktionen pro Runde – Muss größer oder gleich 0 sein.",
      targetExploitability:
        "Ausnutzbarkeit – Muss größer oder gleich 0 sein. Bei 0 wird trainiert, bis du stoppst.",
      wholeNumber: {
        startingPot: "Start-Pot – Muss eine ganze Zahl sein.",
        effectiveStack: "Effektiver Stack – Muss eine ganze Zahl sein.",
        rakeCap: "Rake-Obergrenze – Muss eine ganze Zahl sein.",
        maxNumberOfActions: "Max. Anzahl Aktionen pro Runde – Muss eine ganze Zahl sein.",
      },
      number: {
        rake: "Rake – Muss eine Zahl sein.",
        allInThreshold: "All-In-Schwelle – Muss eine Zahl sein.",
        mergingThreshold: "Zusammenführungsschwelle – Muss eine Zahl sein.",
        targetExploitability: "Ausnutzbarkeit – Muss eine Zahl sein.",
      },
      tooLarge: {
        maxNumberOfActions: "Max. Anzahl Aktionen pro Runde – Die Zahl ist zu groß.",
        allInThreshold: "All-In-Schwelle – Die Zahl ist zu groß.",
        mergingThreshold: "Zusammenführungsschwelle – Die Zahl ist zu groß.",
        targetExploitability: "Ausnutzbarkeit – Die Zahl ist zu groß.",
      },
      board: "Board – Du musst mindestens 3 Karten für das Board wählen.",
      rangesNeverMeet:
        "Ranges – Die beiden Ranges haben keine Hände, die sich auf diesem Board begegnen können.",
      oop: player("Out-of-Position"),
      ip: player("In-Position"),
    },
  },
  rangeSelector: { weight: "Gewichtung" },
  equityChart: { weak: "Schwach", strong: "Stark" },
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
      straight: "Straight",
      bottomStraight: "Bottom Straight",
      middleStraight: "Middle Straight",
      nutStraight: "Nut Straight",
      flush: "Flush",
      nutFlush: "Nut Flush",
      fullHouse: "Full House",
      fourOfAKind: "Quads",
      straightFlush: "Straight Flush",
      royalFlush: "Royal Flush",
    },
    drawsAndCombos: {
      flopOesd: "Flop-OESD-Draw",
      turnOesd: "Turn-OESD-Draw",
      flopGutShot: "Flop-Gutshot",
      turnGutShot: "Turn-Gutshot",
      flopDoubleGutShot: "Flop-Double-Gutshot",
      turnDoubleGutShot: "Turn-Double-Gutshot",
      flopFlushDraw: "Flop-Flush-Draw",
      turnFlushDraw: "Turn-Flush-Draw",
      ppFlopStraightDraw: "PP + Flop-Straight-Draw",
      ppTurnStraightDraw: "PP + Turn-Straight-Draw",
      ppFlopFlushDraw: "PP + Flop-Flush-Draw",
      ppTurnFlushDraw: "PP + Turn-Flush-Draw",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Fehler beim Baumaufbau",
      description: `Beim Aufbau des Baums ist ein Fehler aufgetreten.\n\nPrüfe, ob alle eingegebenen Startparameter gültig sind, und versuche es erneut.\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Fehler bei der Größenschätzung",
      description: `Beim Schätzen der Baumgröße ist ein Fehler aufgetreten.\n\nPrüfe, ob alle eingegebenen Startparameter gültig sind, und versuche es erneut.\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Fehler beim Laden der Hände",
      description: `Beim Laden der Hände des gewählten Knotens ist ein Fehler aufgetreten.\n\nBitte versuche es erneut.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Fehler beim Laden der Aktionen",
      description: `Beim Laden der nächsten Spieleraktion ist ein Fehler aufgetreten.\n\nBitte versuche es erneut.\n\n${support}`,
    },
    solvingError: {
      title: "Fehler beim Lösen",
      description: `Beim Lösen der aktuellen Simulation ist ein Fehler aufgetreten.\n\nPrüfe, ob alle eingegebenen Startparameter gültig sind, und versuche es erneut.\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Kein Speicher mehr",
      description:
        "Der verfügbare Arbeitsspeicher ist aufgebraucht und Keldor kann nicht fortfahren.\n\n" +
        "Schließe alle anderen Hintergrundanwendungen, damit Keldor möglichst viel Speicher hat. Reicht der Speicher dann immer noch nicht, musst du im Setup-Menü einige Bet-Optionen entfernen, um den Spielbaum zu vereinfachen. Meist vergrößern Turn- und River-Optionen den Baum am stärksten; du kannst auch die All-In-Schwelle und die Zusammenführungsschwelle erhöhen, um Teile des Baums automatisch zu vereinfachen. Mehr dazu findest du in der Dokumentation auf unserer Website unter {{website}}.\n\n" +
        'Klicke oben im Setup-Menü auf die Schaltfläche "Speicherbedarf", um sicherzugehen, dass dein Spielbaum nicht zu groß ist und genug Arbeitsspeicher vorhanden ist.',
    },
    limitedMemoryWarning: {
      title: "Über 80 % des Arbeitsspeichers belegt.",
      description:
        "Dieser Spielbaum belegt über 80 % des verfügbaren Arbeitsspeichers.\n\n" +
        "Keldor oder dein System können dadurch instabil werden und abstürzen. Du kannst diesen Spielbaum trotzdem lösen, es ist aber ratsam, ihn zu vereinfachen.\n\n" +
        "Klicke auf Lösen, um die Simulation zu starten.",
    },
  },
  dialogButtons: { ok: "OK", yes: "Ja", no: "Nein" },
  updater: {
    updateRequest: "Für Keldor ist ein Update verfügbar! Möchtest du jetzt aktualisieren?",
    error:
      "Das Update ist fehlgeschlagen. Wenn das weiterhin passiert, wende dich bitte an den Support.",
  },
  language: { auto: "Automatisch", ...languageNames },
};

export default de;
