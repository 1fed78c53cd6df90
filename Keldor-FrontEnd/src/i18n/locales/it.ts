import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – Puntate al ${name} – Serve almeno 1 puntata valida maggiore di 0.`,
  betSizes: `${position} – Puntate al ${name} – Ogni puntata deve essere un numero intero maggiore o uguale a 0.`,
  betsLimit: `${position} – Puntate al ${name} – Ogni puntata deve essere al massimo il {{sizeLimit}} % del piatto.`,
  raises: `${position} – Rilanci al ${name} – Serve almeno 1 rilancio valido maggiore di 0.`,
  raiseSizes: `${position} – Rilanci al ${name} – Ogni rilancio deve essere un numero intero maggiore o uguale a 0.`,
  raisesLimit: `${position} – Rilanci al ${name} – Ogni rilancio deve essere al massimo il {{sizeLimit}} % del piatto.`,
  allIn: `${position} – All-in al ${name} – Deve essere valido.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} – Range – Il board blocca il tuo range ${lower}, serve almeno una mano libera.`,
    range: `${position} – Range – Il tuo range deve contenere almeno una mano.`,
  },
  flop: street(position, "flop"),
  turn: street(position, "turn"),
  river: street(position, "river"),
});
const support = "Se il problema persiste, contatta l'assistenza o scrivici a {{supportEmail}}";
const checkParameters = "Verifica che tutti i parametri iniziali inseriti siano validi e riprova.";

const it: Translation = {
  common: {
    outOfPosition: "Fuori posizione",
    inPosition: "In posizione",
    oop: "OOP",
    ip: "IP",
    combos: "Combo",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Mano",
    strategy: "Strategia",
    frequency: "Freq.",
    solve: "Risolvi",
    stop: "Ferma",
    stopping: "Arresto",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} ore",
    minutesSeconds: "{{minutes}}:{{seconds}} min",
    seconds_one: "{{count}} sec",
    seconds_many: "{{count}} sec",
    seconds_other: "{{count}} sec",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Strategia + EV",
        strategyEQ: "Strategia + EQ",
        strategyEQR: "Strategia + EQR",
        range: "Range",
      },
      hands: "Mani",
      equities: "Equity",
      ranges: "Range",
      reset: "Reimposta",
    },
    pocketHands: { squares: "Riquadri", handsTable: "Tabella mani" },
    madeHands: { madeHands: "Mani fatte", drawsAndCombos: "Progetti e combo" },
    lowerPanel: { pocketHands: "Mani iniziali", madeHands: "Mani fatte", actions: "Azioni" },
  },
  buttons: { clear: "Svuota", continue: "Continua" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Lascia",
    check: "Passa",
    call: "Chiama",
    bet: "Punta",
    raise: "Rilancia",
    allIn: "All-in",
  },
  menuBar: { help: "Aiuto" },
  playerActionsNode: { toAct: "Di turno" },
  chanceSelector: { select: "Scegli {{street}}" },
  gameInfo: {
    elapsed: "Trascorso",
    timeLeft: "Tempo rimanente",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Sfrutta\u00ADbilità",
    ofPot: "del piatto",
    new: "Nuovo",
  },
  setUpMenu: {
    title: "Impostazione partita",
    description: "Configura la tua simulazione.",
    memoryUsage: { callToAction: "Cliccami! -->", title: "Uso memoria" },
    basicGameSettings: {
      title: "Impostazioni di base",
      startingPot: "Piatto iniziale",
      smallestStack: "Stack più piccolo",
      rake: "Rake",
      rakeCap: "Tetto del rake",
    },
    advancedGameSettings: {
      title: "Impostazioni avanzate",
      allInThreshold: "Soglia all-in",
      mergingThreshold: "Soglia di unione",
      maxActions: "Azioni max",
      targetExploitability: "Sfruttabilità obiettivo",
    },
    boardSettings: { title: "Board", selectBoard: "Scegli board" },
    playerSettings: {
      oopTitle: "Giocatore fuori posizione",
      ipTitle: "Giocatore in posizione",
      copyOtherBets: "Copia le altre puntate",
      range: "Range",
      selectRange: "Scegli range",
      flopActions: "Azioni al flop",
      turnActions: "Azioni al turn",
      riverActions: "Azioni al river",
      allowedBets: "Puntate consentite",
      allowedRaises: "Rilanci consentiti",
      addAllIn: "Aggiungi all-in",
    },
    buttons: { solve: "Risolvi", buildTreeOnly: "Costruisci solo l'albero" },
    validationErrors: {
      topMessage: "Correggi i seguenti problemi:",
      startingPot: "Piatto iniziale – Deve essere maggiore di 0.",
      effectiveStack: "Stack effettivo – Deve essere maggiore di 0.",
      chipLimit:
        "Piatto iniziale e stack più piccolo – Il piatto iniziale più due volte lo stack più piccolo non deve superare {{chipLimit}} chip.",
      rake: "Rake – Deve essere tra 0 e 100. 0 disattiva il rake.",
      rakeCap: "Tetto del rake – Deve essere maggiore o uguale a 0. 0 disattiva il tetto.",
      rakeCapLimit: "Tetto del rake – Non deve superare {{chipLimit}} chip.",
      allInThreshold:
        "Soglia all-in – Deve essere maggiore o uguale a 0. 0 disattiva la soglia all-in.",
      mergingThreshold:
        "Soglia di unione – Deve essere maggiore o uguale a 0. 0 disattiva la soglia di unione.",
      maxNumberOfActions: "Numero max di azioni per giro – Deve essere maggiore o uguale a 0.",
      targetExploitability:
        "Sfruttabilità – Deve essere maggiore o uguale a 0. Con 0 l'allenamento continua finché non lo fermi.",
      wholeNumber: {
        startingPot: "Piatto iniziale – Deve essere un numero intero.",
        effectiveStack: "Stack effettivo – Deve essere un numero intero.",
        rakeCap: "Tetto del rake – Deve essere un numero intero.",
        maxNumberOfActions: "Numero max di azioni per giro – Deve essere un numero intero.",
      },
      number: {
        rake: "Rake – Deve essere un numero.",
        allInThreshold: "Soglia all-in – Deve essere un numero.",
        mergingThreshold: "Soglia di unione – Deve essere un numero.",
        targetExploitability: "Sfruttabilità – Deve essere un numero.",
      },
      tooLarge: {
        maxNumberOfActions: "Numero max di azioni per giro – Il numero è troppo grande.",
        allInThreshold: "Soglia all-in – Il numero è troppo grande.",
        mergingThreshold: "Soglia di unione – Il numero è troppo grande.",
        targetExploitability: "Sfruttabilità – Il numero è troppo grande.",
      },
      board: "Board – Devi scegliere almeno 3 carte per il board.",
      rangesNeverMeet:
        "Range – I due range non hanno mani che possano affrontarsi su questo board.",
      oop: player("Fuori posizione", "fuori posizione"),
      ip: player("In posizione", "in posizione"),
    },
  },
  rangeSelector: { weight: "Peso" },
  equityChart: { weak: "Debole", strong: "Forte" },
  madeHands: {
    madeHands: {
      highCard: "Carta alta",
      aceHigh: "Asso alto",
      pair: "Coppia",
      underPair: "Coppia sotto",
      bottomPair: "Coppia bassa",
      middlePair: "Coppia media",
      topPair: "Coppia alta",
      overPair: "Sovracoppia",
      twoPair: "Doppia coppia",
      topTwoPair: "Doppia coppia alta",
      threeOfAKind: "Tris",
      set: "Set",
      straight: "Scala",
      bottomStraight: "Scala bassa",
      middleStraight: "Scala media",
      nutStraight: "Scala nuts",
      flush: "Colore",
      nutFlush: "Colore nuts",
      fullHouse: "Full",
      fourOfAKind: "Poker",
      straightFlush: "Scala colore",
      royalFlush: "Scala reale",
    },
    drawsAndCombos: {
      flopOesd: "Scala aperta al flop",
      turnOesd: "Scala aperta al turn",
      flopGutShot: "Scala interna al flop",
      turnGutShot: "Scala interna al turn",
      flopDoubleGutShot: "Doppia interna al flop",
      turnDoubleGutShot: "Doppia interna al turn",
      flopFlushDraw: "Progetto colore al flop",
      turnFlushDraw: "Progetto colore al turn",
      ppFlopStraightDraw: "PP + progetto scala al flop",
      ppTurnStraightDraw: "PP + progetto scala al turn",
      ppFlopFlushDraw: "PP + progetto colore al flop",
      ppTurnFlushDraw: "PP + progetto colore al turn",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Errore nella costruzione dell'albero",
      description: `Si è verificato un errore durante la costruzione dell'albero.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Errore nella stima delle dimensioni",
      description: `Si è verificato un errore durante la stima delle dimensioni dell'albero.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Errore nel recupero delle mani",
      description: `Si è verificato un errore durante il recupero delle mani del nodo selezionato.\n\nRiprova.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Errore nel recupero delle azioni",
      description: `Si è verificato un errore durante il recupero della prossima azione del giocatore.\n\nRiprova.\n\n${support}`,
    },
    solvingError: {
      title: "Errore di risoluzione",
      description: `Si è verificato un errore durante la risoluzione della simulazione corrente.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Memoria esaurita",
      description:
        "La memoria disponibile è esaurita e Keldor non può proseguire.\n\n" +
        "Chiudi tutte le altre applicazioni in background per lasciare a Keldor più memoria possibile. Se la memoria non basta ancora, rimuovi alcune opzioni di puntata nel menu di impostazione per semplificare l'albero. In genere sono le opzioni di turn e river a ingrandire di più l'albero; puoi anche alzare la soglia all-in e la soglia di puntata per semplificare automaticamente parti dell'albero. Per saperne di più, consulta la documentazione sul nostro sito {{website}}.\n\n" +
        'Clicca sul pulsante "Uso memoria" in cima al menu di impostazione per verificare che l\'albero non sia troppo grande e che la memoria di sistema sia sufficiente.',
    },
    limitedMemoryWarning: {
      title: "Oltre l'80% della memoria di sistema in uso.",
      description:
        "Questo albero usa oltre l'80% della memoria di sistema disponibile.\n\n" +
        "Keldor o il sistema potrebbero diventare instabili e bloccarsi. Puoi comunque risolvere questo albero, ma è consigliabile semplificarlo.\n\n" +
        "Clicca su Risolvi per avviare la simulazione.",
    },
  },
  dialogButtons: { ok: "OK", yes: "Sì", no: "No" },
  updater: {
    updateRequest: "È disponibile un aggiornamento di Keldor! Vuoi aggiornare adesso?",
    error: "L'aggiornamento non è riuscito. Se il problema persiste, contatta l'assistenza.",
  },
  language: { auto: "Automatico", ...languageNames },
};

export default it;
