import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – Apuestas en el ${name} – Debe haber al menos 1 apuesta válida mayor que 0.`,
  betSizes: `${position} – Apuestas en el ${name} – Cada apuesta debe ser un número entero mayor o igual que 0.`,
  betsLimit: `${position} – Apuestas en el ${name} – Cada apuesta debe ser como máximo el {{sizeLimit}} % del bote.`,
  raises: `${position} – Subidas en el ${name} – Debe haber al menos 1 subida válida mayor que 0.`,
  raiseSizes: `${position} – Subidas en el ${name} – Cada subida debe ser un número entero mayor o igual que 0.`,
  raisesLimit: `${position} – Subidas en el ${name} – Cada subida debe ser como máximo el {{sizeLimit}} % del bote.`,
  allIn: `${position} – All-in en el ${name} – Debe ser válido.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} – Rango – El board bloquea tu rango ${lower}, necesitas al menos una mano libre.`,
    range: `${position} – Rango – Tu rango debe tener al menos una mano.`,
  },
  flop: street(position, "flop"),
  turn: street(position, "turn"),
  river: street(position, "river"),
});
const support = "Si el problema persiste, contacta con soporte o escríbenos a {{supportEmail}}";
const checkParameters =
  "Comprueba que todos los parámetros iniciales introducidos son válidos e inténtalo de nuevo.";

const es: Translation = {
  common: {
    outOfPosition: "Fuera de posición",
    inPosition: "En posición",
    oop: "OOP",
    ip: "IP",
    combos: "Combos",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Mano",
    strategy: "Estrategia",
    frequency: "Frec.",
    solve: "Resolver",
    stop: "Detener",
    stopping: "Deteniendo",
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
        strategyEV: "Estrategia + EV",
        strategyEQ: "Estrategia + EQ",
        strategyEQR: "Estrategia + EQR",
        range: "Rango",
      },
      hands: "Manos",
      equities: "Equidades",
      ranges: "Rangos",
      reset: "Restablecer",
    },
    pocketHands: { squares: "Casillas", handsTable: "Tabla de manos" },
    madeHands: { madeHands: "Manos hechas", drawsAndCombos: "Proyectos y combos" },
    lowerPanel: { pocketHands: "Manos iniciales", madeHands: "Manos hechas", actions: "Acciones" },
  },
  buttons: { clear: "Borrar", continue: "Continuar" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Retirarse",
    check: "Pasar",
    call: "Igualar",
    bet: "Apostar",
    raise: "Subir",
    allIn: "All-in",
  },
  menuBar: { help: "Ayuda" },
  playerActionsNode: { toAct: "Por actuar" },
  chanceSelector: { select: "Elegir {{street}}" },
  gameInfo: {
    elapsed: "Transcurrido",
    timeLeft: "Tiempo restante",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Explota\u00ADbilidad",
    ofPot: "del bote",
    new: "Nuevo",
  },
  setUpMenu: {
    title: "Configuración de la partida",
    description: "Configura tu simulación.",
    memoryUsage: { callToAction: "¡Haz clic! -->", title: "Uso de memoria" },
    basicGameSettings: {
      title: "Ajustes básicos",
      startingPot: "Bote inicial",
      smallestStack: "Stack más pequeño",
      rake: "Rake",
      rakeCap: "Tope de rake",
    },
    advancedGameSettings: {
      title: "Ajustes avanzados",
      allInThreshold: "Umbral de all-in",
      mergingThreshold: "Umbral de fusión",
      maxActions: "Acciones máx.",
      targetExploitability: "Explotabilidad objetivo",
    },
    boardSettings: { title: "Board", selectBoard: "Elegir board" },
    playerSettings: {
      oopTitle: "Jugador fuera de posición",
      ipTitle: "Jugador en posición",
      copyOtherBets: "Copiar otras apuestas",
      range: "Rango",
      selectRange: "Elegir rango",
      flopActions: "Acciones en el flop",
      turnActions: "Acciones en el turn",
      riverActions: "Acciones en el river",
      allowedBets: "Apuestas permitidas",
      allowedRaises: "Subidas permitidas",
      addAllIn: "Añadir all-in",
    },
    buttons: { solve: "Resolver", buildTreeOnly: "Solo construir el árbol" },
    validationErrors: {
      topMessage: "Corrige los siguientes problemas:",
      startingPot: "Bote inicial – Debe ser mayor que 0.",
      effectiveStack: "Stack efectivo – Debe ser mayor que 0.",
      chipLimit:
        "Bote inicial y stack más pequeño – El bote inicial más dos veces el stack más pequeño no debe superar {{chipLimit}} fichas.",
      rake: "Rake – Debe estar entre 0 y 100. 0 desactiva el rake.",
      rakeCap: "Tope de rake – Debe ser mayor o igual que 0. 0 desactiva el tope de rake.",
      rakeCapLimit: "Tope de rake – No debe superar {{chipLimit}} fichas.",
      allInThreshold:
        "Umbral de all-in – Debe ser mayor o igual que 0. 0 desactiva el umbral de all-in.",
      mergingThreshold:
        "Umbral de fusión – Debe ser mayor o igual que 0. 0 desactiva el umbral de fusión.",
      maxNumberOfActions: "Máx. de acciones por ronda – Debe ser mayor o igual que 0.",
      targetExploitability:
        "Explotabilidad – Debe ser mayor o igual que 0. Con 0 entrena hasta que lo detengas.",
      wholeNumber: {
        startingPot: "Bote inicial – Debe ser un número entero.",
        effectiveStack: "Stack efectivo – Debe ser un número entero.",
        rakeCap: "Tope de rake – Debe ser un número entero.",
        maxNumberOfActions: "Máx. de acciones por ronda – Debe ser un número entero.",
      },
      number: {
        rake: "Rake – Debe ser un número.",
        allInThreshold: "Umbral de all-in – Debe ser un número.",
        mergingThreshold: "Umbral de fusión – Debe ser un número.",
        targetExploitability: "Explotabilidad – Debe ser un número.",
      },
      tooLarge: {
        maxNumberOfActions: "Máx. de acciones por ronda – El número es demasiado grande.",
        allInThreshold: "Umbral de all-in – El número es demasiado grande.",
        mergingThreshold: "Umbral de fusión – El número es demasiado grande.",
        targetExploitability: "Explotabilidad – El número es demasiado grande.",
      },
      board: "Board – Debes elegir al menos 3 cartas para el board.",
      rangesNeverMeet:
        "Rangos – Los dos rangos no tienen manos que puedan enfrentarse en este board.",
      oop: player("Fuera de posición", "fuera de posición"),
      ip: player("En posición", "en posición"),
    },
  },
  rangeSelector: { weight: "Peso" },
  equityChart: { weak: "Débil", strong: "Fuerte" },
  madeHands: {
    madeHands: {
      highCard: "Carta alta",
      aceHigh: "As alto",
      pair: "Pareja",
      underPair: "Pareja baja",
      bottomPair: "Pareja inferior",
      middlePair: "Pareja media",
      topPair: "Pareja superior",
      overPair: "Sobrepareja",
      twoPair: "Doble pareja",
      topTwoPair: "Doble pareja alta",
      threeOfAKind: "Trío",
      set: "Set",
      straight: "Escalera",
      bottomStraight: "Escalera baja",
      middleStraight: "Escalera media",
      nutStraight: "Escalera nuts",
      flush: "Color",
      nutFlush: "Color nuts",
      fullHouse: "Full",
      fourOfAKind: "Póquer",
      straightFlush: "Escalera de color",
      royalFlush: "Escalera real",
    },
    drawsAndCombos: {
      flopOesd: "Proyecto abierto flop",
      turnOesd: "Proyecto abierto turn",
      flopGutShot: "Gutshot flop",
      turnGutShot: "Gutshot turn",
      flopDoubleGutShot: "Doble gutshot flop",
      turnDoubleGutShot: "Doble gutshot turn",
      flopFlushDraw: "Proyecto de color flop",
      turnFlushDraw: "Proyecto de color turn",
      ppFlopStraightDraw: "PP + proyecto escalera flop",
      ppTurnStraightDraw: "PP + proyecto escalera turn",
      ppFlopFlushDraw: "PP + proyecto color flop",
      ppTurnFlushDraw: "PP + proyecto color turn",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Error al construir el árbol",
      description: `Se produjo un error al construir el árbol.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Error al estimar el tamaño",
      description: `Se produjo un error al estimar el tamaño del árbol.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Error al obtener las manos",
      description: `Se produjo un error al obtener las manos del nodo seleccionado.\n\nInténtalo de nuevo.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Error al obtener las acciones",
      description: `Se produjo un error al obtener la siguiente acción del jugador.\n\nInténtalo de nuevo.\n\n${support}`,
    },
    solvingError: {
      title: "Error al resolver",
      description: `Se produjo un error al resolver la simulación actual.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Memoria agotada",
      description:
        "Te has quedado sin memoria disponible y Keldor no puede continuar.\n\n" +
        "Cierra todas las demás aplicaciones en segundo plano para dejar a Keldor la mayor cantidad de memoria posible. Si aun así no hay memoria suficiente, elimina algunas opciones de apuesta en el menú de configuración para simplificar el árbol. Por lo general, las opciones del turn y del river son las que más lo agrandan; también puedes subir el umbral de all-in y el umbral de apuesta para simplificar partes del árbol automáticamente. Para saber más, consulta la documentación en nuestra web {{website}}.\n\n" +
        'Haz clic en el botón "Uso de memoria" en la parte superior del menú de configuración para comprobar que tu árbol no es demasiado grande y que tienes memoria suficiente.',
    },
    limitedMemoryWarning: {
      title: "Más del 80 % de la memoria del sistema en uso.",
      description:
        "Este árbol usa más del 80 % de la memoria disponible del sistema.\n\n" +
        "Keldor o tu sistema podrían volverse inestables y cerrarse. Aún puedes resolver este árbol, pero es recomendable simplificarlo.\n\n" +
        "Haz clic en Resolver para iniciar la simulación.",
    },
  },
  dialogButtons: { ok: "Aceptar", yes: "Sí", no: "No" },
  updater: {
    updateRequest: "¡Hay una actualización de Keldor disponible! ¿Quieres actualizar ahora?",
    error: "La actualización ha fallado. Si vuelve a ocurrir, contacta con soporte.",
  },
  language: { auto: "Automático", ...languageNames },
};

export default es;
