import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – Mises au ${name} – Au moins une mise valide supérieure à 0 est requise.`,
  betSizes: `${position} – Mises au ${name} – Chaque mise doit être un nombre entier supérieur ou égal à 0.`,
  betsLimit: `${position} – Mises au ${name} – Chaque mise doit valoir au plus {{sizeLimit}} % du pot.`,
  raises: `${position} – Relances au ${name} – Au moins une relance valide supérieure à 0 est requise.`,
  raiseSizes: `${position} – Relances au ${name} – Chaque relance doit être un nombre entier supérieur ou égal à 0.`,
  raisesLimit: `${position} – Relances au ${name} – Chaque relance doit valoir au plus {{sizeLimit}} % du pot.`,
  allIn: `${position} – Tapis au ${name} – Doit être valide.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} – Range – Le board bloque votre range ${lower}, il vous faut au moins une main libre.`,
    range: `${position} – Range – Votre range doit contenir au moins une main.`,
  },
  flop: street(position, "flop"),
  turn: street(position, "turn"),
  river: street(position, "river"),
});
const support = "Si le problème persiste, contactez le support ou écrivez-nous à {{supportEmail}}";
const checkParameters =
  "Vérifiez que tous les paramètres de départ saisis sont valides, puis réessayez.";

const fr: Translation = {
  common: {
    outOfPosition: "Hors de position",
    inPosition: "En position",
    oop: "OOP",
    ip: "IP",
    combos: "Combos",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Main",
    strategy: "Stratégie",
    frequency: "Fréq.",
    solve: "Résoudre",
    stop: "Arrêter",
    stopping: "Arrêt…",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} h",
    minutesSeconds: "{{minutes}}:{{seconds}} min",
    seconds_one: "{{count}} s",
    seconds_many: "{{count}} s",
    seconds_other: "{{count}} s",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Stratégie + EV",
        strategyEQ: "Stratégie + EQ",
        strategyEQR: "Stratégie + EQR",
        range: "Range",
      },
      hands: "Mains",
      equities: "Équités",
      ranges: "Ranges",
      reset: "Réinitialiser",
    },
    pocketHands: { squares: "Cases", handsTable: "Tableau des mains" },
    madeHands: { madeHands: "Mains faites", drawsAndCombos: "Tirages et combos" },
    lowerPanel: { pocketHands: "Mains de départ", madeHands: "Mains faites", actions: "Actions" },
  },
  buttons: { clear: "Effacer", continue: "Continuer" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Se coucher",
    check: "Parole",
    call: "Suivre",
    bet: "Miser",
    raise: "Relancer",
    allIn: "Tapis",
  },
  menuBar: { help: "Aide" },
  playerActionsNode: { toAct: "À jouer" },
  chanceSelector: { select: "Choisir {{street}}" },
  gameInfo: {
    elapsed: "Écoulé",
    timeLeft: "Temps restant",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Exploita\u00ADbilité",
    ofPot: "du pot",
    new: "Nouveau",
  },
  setUpMenu: {
    title: "Configuration de la partie",
    description: "Configurez votre simulation.",
    memoryUsage: { callToAction: "Cliquez ici ! -->", title: "Mémoire utilisée" },
    basicGameSettings: {
      title: "Réglages de base",
      startingPot: "Pot de départ",
      smallestStack: "Plus petit tapis",
      rake: "Rake",
      rakeCap: "Plafond du rake",
    },
    advancedGameSettings: {
      title: "Réglages avancés",
      allInThreshold: "Seuil de tapis",
      mergingThreshold: "Seuil de fusion",
      maxActions: "Actions max.",
      targetExploitability: "Exploitabilité visée",
    },
    boardSettings: { title: "Board", selectBoard: "Choisir le board" },
    playerSettings: {
      oopTitle: "Joueur hors de position",
      ipTitle: "Joueur en position",
      copyOtherBets: "Copier les autres mises",
      range: "Range",
      selectRange: "Choisir la range",
      flopActions: "Actions au flop",
      turnActions: "Actions au turn",
      riverActions: "Actions à la river",
      allowedBets: "Mises autorisées",
      allowedRaises: "Relances autorisées",
      addAllIn: "Ajouter le tapis",
    },
    buttons: { solve: "Résoudre", buildTreeOnly: "Construire l'arbre seul" },
    validationErrors: {
      topMessage: "Veuillez corriger les points suivants :",
      startingPot: "Pot de départ – Doit être supérieur à 0.",
      effectiveStack: "Tapis effectif – Doit être supérieur à 0.",
      chipLimit:
        "Pot de départ et plus petit tapis – Le pot de départ plus deux fois le plus petit tapis ne doit pas dépasser {{chipLimit}} jetons.",
      rake: "Rake – Doit être compris entre 0 et 100. 0 désactive le rake.",
      rakeCap: "Plafond du rake – Doit être supérieur ou égal à 0. 0 désactive le plafond.",
      rakeCapLimit: "Plafond du rake – Ne doit pas dépasser {{chipLimit}} jetons.",
      allInThreshold:
        "Seuil de tapis – Doit être supérieur ou égal à 0. 0 désactive le seuil de tapis.",
      mergingThreshold:
        "Seuil de fusion – Doit être supérieur ou égal à 0. 0 désactive le seuil de fusion.",
      maxNumberOfActions: "Nombre max. d'actions par tour – Doit être supérieur ou égal à 0.",
      targetExploitability:
        "Exploitabilité – Doit être supérieure ou égale à 0. 0 entraîne jusqu'à l'arrêt.",
      wholeNumber: {
        startingPot: "Pot de départ – Doit être un nombre entier.",
        effectiveStack: "Tapis effectif – Doit être un nombre entier.",
        rakeCap: "Plafond du rake – Doit être un nombre entier.",
        maxNumberOfActions: "Nombre max. d'actions par tour – Doit être un nombre entier.",
      },
      number: {
        rake: "Rake – Doit être un nombre.",
        allInThreshold: "Seuil de tapis – Doit être un nombre.",
        mergingThreshold: "Seuil de fusion – Doit être un nombre.",
        targetExploitability: "Exploitabilité – Doit être un nombre.",
      },
      tooLarge: {
        maxNumberOfActions: "Nombre max. d'actions par tour – Le nombre est trop grand.",
        allInThreshold: "Seuil de tapis – Le nombre est trop grand.",
        mergingThreshold: "Seuil de fusion – Le nombre est trop grand.",
        targetExploitability: "Exploitabilité – Le nombre est trop grand.",
      },
      board: "Board – Vous devez choisir au moins 3 cartes pour le board.",
      rangesNeverMeet:
        "Ranges – Les deux ranges n'ont aucune main qui puisse s'affronter sur ce board.",
      oop: player("Hors de position", "hors de position"),
      ip: player("En position", "en position"),
    },
  },
  rangeSelector: { weight: "Poids" },
  equityChart: { weak: "Faible", strong: "Fort" },
  madeHands: {
    madeHands: {
      highCard: "Hauteur",
      aceHigh: "Hauteur As",
      pair: "Paire",
      underPair: "Sous-paire",
      bottomPair: "Paire basse",
      middlePair: "Paire moyenne",
      topPair: "Top paire",
      overPair: "Overpaire",
      twoPair: "Deux paires",
      topTwoPair: "Deux meilleures paires",
      threeOfAKind: "Brelan",
      set: "Set",
      straight: "Quinte",
      bottomStraight: "Quinte basse",
      middleStraight: "Quinte moyenne",
      nutStraight: "Quinte max",
      flush: "Couleur",
      nutFlush: "Couleur max",
      fullHouse: "Full",
      fourOfAKind: "Carré",
      straightFlush: "Quinte flush",
      royalFlush: "Quinte flush royale",
    },
    drawsAndCombos: {
      flopOesd: "Tirage bilatéral flop",
      turnOesd: "Tirage bilatéral turn",
      flopGutShot: "Ventrale flop",
      turnGutShot: "Ventrale turn",
      flopDoubleGutShot: "Double ventrale flop",
      turnDoubleGutShot: "Double ventrale turn",
      flopFlushDraw: "Tirage couleur flop",
      turnFlushDraw: "Tirage couleur turn",
      ppFlopStraightDraw: "PP + tirage quinte flop",
      ppTurnStraightDraw: "PP + tirage quinte turn",
      ppFlopFlushDraw: "PP + tirage couleur flop",
      ppTurnFlushDraw: "PP + tirage couleur turn",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Erreur de construction de l'arbre",
      description: `Une erreur est survenue lors de la construction de l'arbre.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Erreur d'estimation de la taille",
      description: `Une erreur est survenue lors de l'estimation de la taille de l'arbre.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Erreur de lecture des mains",
      description: `Une erreur est survenue lors de la lecture des mains du nœud choisi.\n\nVeuillez réessayer.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Erreur de lecture des actions",
      description: `Une erreur est survenue lors de la lecture de l'action suivante du joueur.\n\nVeuillez réessayer.\n\n${support}`,
    },
    solvingError: {
      title: "Erreur de résolution",
      description: `Une erreur est survenue lors de la résolution de la simulation en cours.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Mémoire insuffisante",
      description:
        "La mémoire disponible est épuisée et Keldor ne peut pas continuer.\n\n" +
        "Fermez toutes les autres applications en arrière-plan pour laisser un maximum de mémoire à Keldor. Si la mémoire reste insuffisante, retirez des options de mise dans le menu de configuration pour simplifier l'arbre. Ce sont surtout les options du turn et de la river qui font grossir l'arbre ; vous pouvez aussi relever le seuil de tapis et le seuil de mise pour simplifier automatiquement certaines parties de l'arbre. Pour en savoir plus, consultez la documentation sur notre site {{website}}.\n\n" +
        'Cliquez sur le bouton "Mémoire utilisée" en haut du menu de configuration pour vérifier que votre arbre n\'est pas trop grand et que la mémoire du système suffit.',
    },
    limitedMemoryWarning: {
      title: "Plus de 80 % de la mémoire système utilisée.",
      description:
        "Cet arbre utilise plus de 80 % de la mémoire système disponible.\n\n" +
        "Keldor ou votre système pourraient devenir instables et planter. Vous pouvez quand même résoudre cet arbre, mais il est conseillé de le simplifier.\n\n" +
        "Cliquez sur Résoudre pour lancer la simulation.",
    },
  },
  dialogButtons: { ok: "OK", yes: "Oui", no: "Non" },
  updater: {
    updateRequest:
      "Une mise à jour de Keldor est disponible ! Voulez-vous l'installer maintenant ?",
    error: "La mise à jour a échoué. Si le problème persiste, contactez le support.",
  },
  language: { auto: "Automatique", ...languageNames },
};

export default fr;
