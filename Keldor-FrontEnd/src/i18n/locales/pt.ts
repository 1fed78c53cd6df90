import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – Apostas no ${name} – É preciso ter pelo menos 1 aposta válida maior que 0.`,
  betSizes: `${position} – Apostas no ${name} – Cada aposta deve ser um número inteiro maior ou igual a 0.`,
  betsLimit: `${position} – Apostas no ${name} – Cada aposta deve ser no máximo {{sizeLimit}} % do pote.`,
  raises: `${position} – Aumentos no ${name} – É preciso ter pelo menos 1 aumento válido maior que 0.`,
  raiseSizes: `${position} – Aumentos no ${name} – Cada aumento deve ser um número inteiro maior ou igual a 0.`,
  raisesLimit: `${position} – Aumentos no ${name} – Cada aumento deve ser no máximo {{sizeLimit}} % do pote.`,
  allIn: `${position} – All-in no ${name} – Deve ser válido.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} – Range – O board bloqueia o seu range ${lower}, é preciso ter pelo menos uma mão livre.`,
    range: `${position} – Range – O seu range precisa ter pelo menos uma mão.`,
  },
  flop: street(position, "flop"),
  turn: street(position, "turn"),
  river: street(position, "river"),
});
const support =
  "Se o problema persistir, contate o suporte ou envie um e-mail para {{supportEmail}}";
const checkParameters =
  "Verifique se todos os parâmetros iniciais informados são válidos e tente novamente.";

const pt: Translation = {
  common: {
    outOfPosition: "Fora de posição",
    inPosition: "Em posição",
    oop: "OOP",
    ip: "IP",
    combos: "Combos",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Mão",
    strategy: "Estratégia",
    frequency: "Freq.",
    solve: "Resolver",
    stop: "Parar",
    stopping: "Parando",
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
        strategyEV: "Estratégia + EV",
        strategyEQ: "Estratégia + EQ",
        strategyEQR: "Estratégia + EQR",
        range: "Range",
      },
      hands: "Mãos",
      equities: "Equity",
      ranges: "Ranges",
      reset: "Redefinir",
    },
    pocketHands: { squares: "Quadros", handsTable: "Tabela de mãos" },
    madeHands: { madeHands: "Mãos feitas", drawsAndCombos: "Projetos e combos" },
    lowerPanel: { pocketHands: "Mãos iniciais", madeHands: "Mãos feitas", actions: "Ações" },
  },
  buttons: { clear: "Limpar", continue: "Continuar" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Desistir",
    check: "Passar",
    call: "Pagar",
    bet: "Apostar",
    raise: "Aumentar",
    allIn: "All-in",
  },
  menuBar: { help: "Ajuda" },
  playerActionsNode: { toAct: "A agir" },
  chanceSelector: { select: "Escolher {{street}}" },
  gameInfo: {
    elapsed: "Decorrido",
    timeLeft: "Tempo restante",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Explora\u00ADbilidade",
    ofPot: "do pote",
    new: "Novo",
  },
  setUpMenu: {
    title: "Configuração do jogo",
    description: "Configure a sua simulação.",
    memoryUsage: { callToAction: "Clique aqui! -->", title: "Uso de memória" },
    basicGameSettings: {
      title: "Configurações básicas",
      startingPot: "Pote inicial",
      smallestStack: "Menor stack",
      rake: "Rake",
      rakeCap: "Teto do rake",
    },
    advancedGameSettings: {
      title: "Configurações avançadas",
      allInThreshold: "Limiar de all-in",
      mergingThreshold: "Limiar de fusão",
      maxActions: "Ações máx.",
      targetExploitability: "Explorabilidade alvo",
    },
    boardSettings: { title: "Board", selectBoard: "Escolher board" },
    playerSettings: {
      oopTitle: "Jogador fora de posição",
      ipTitle: "Jogador em posição",
      copyOtherBets: "Copiar as outras apostas",
      range: "Range",
      selectRange: "Escolher range",
      flopActions: "Ações no flop",
      turnActions: "Ações no turn",
      riverActions: "Ações no river",
      allowedBets: "Apostas permitidas",
      allowedRaises: "Aumentos permitidos",
      addAllIn: "Adicionar all-in",
    },
    buttons: { solve: "Resolver", buildTreeOnly: "Só construir a árvore" },
    validationErrors: {
      topMessage: "Corrija os seguintes problemas:",
      startingPot: "Pote inicial – Deve ser maior que 0.",
      effectiveStack: "Stack efetivo – Deve ser maior que 0.",
      chipLimit:
        "Pote inicial e menor stack – O pote inicial mais duas vezes o menor stack não pode passar de {{chipLimit}} fichas.",
      rake: "Rake – Deve estar entre 0 e 100. 0 desativa o rake.",
      rakeCap: "Teto do rake – Deve ser maior ou igual a 0. 0 desativa o teto do rake.",
      rakeCapLimit: "Teto do rake – Não pode passar de {{chipLimit}} fichas.",
      allInThreshold:
        "Limiar de all-in – Deve ser maior ou igual a 0. 0 desativa o limiar de all-in.",
      mergingThreshold:
        "Limiar de fusão – Deve ser maior ou igual a 0. 0 desativa o limiar de fusão.",
      maxNumberOfActions: "Máx. de ações por rodada – Deve ser maior ou igual a 0.",
      targetExploitability:
        "Explorabilidade – Deve ser maior ou igual a 0. Com 0, o treino segue até você parar.",
      wholeNumber: {
        startingPot: "Pote inicial – Deve ser um número inteiro.",
        effectiveStack: "Stack efetivo – Deve ser um número inteiro.",
        rakeCap: "Teto do rake – Deve ser um número inteiro.",
        maxNumberOfActions: "Máx. de ações por rodada – Deve ser um número inteiro.",
      },
      number: {
        rake: "Rake – Deve ser um número.",
        allInThreshold: "Limiar de all-in – Deve ser um número.",
        mergingThreshold: "Limiar de fusão – Deve ser um número.",
        targetExploitability: "Explorabilidade – Deve ser um número.",
      },
      tooLarge: {
        maxNumberOfActions: "Máx. de ações por rodada – O número é grande demais.",
        allInThreshold: "Limiar de all-in – O número é grande demais.",
        mergingThreshold: "Limiar de fusão – O número é grande demais.",
        targetExploitability: "Explorabilidade – O número é grande demais.",
      },
      board: "Board – Você precisa escolher pelo menos 3 cartas para o board.",
      rangesNeverMeet: "Ranges – Os dois ranges não têm mãos que possam se enfrentar neste board.",
      oop: player("Fora de posição", "fora de posição"),
      ip: player("Em posição", "em posição"),
    },
  },
  rangeSelector: { weight: "Peso" },
  equityChart: { weak: "Fraca", strong: "Forte" },
  madeHands: {
    madeHands: {
      highCard: "Carta alta",
      aceHigh: "Ás alto",
      pair: "Par",
      underPair: "Par abaixo",
      bottomPair: "Par baixo",
      middlePair: "Par do meio",
      topPair: "Par alto",
      overPair: "Sobrepar",
      twoPair: "Dois pares",
      topTwoPair: "Dois pares altos",
      threeOfAKind: "Trinca",
      set: "Set",
      straight: "Sequência",
      bottomStraight: "Sequência baixa",
      middleStraight: "Sequência média",
      nutStraight: "Sequência nuts",
      flush: "Flush",
      nutFlush: "Flush nuts",
      fullHouse: "Full house",
      fourOfAKind: "Quadra",
      straightFlush: "Straight flush",
      royalFlush: "Royal flush",
    },
    drawsAndCombos: {
      flopOesd: "Sequência aberta no flop",
      turnOesd: "Sequência aberta no turn",
      flopGutShot: "Gutshot no flop",
      turnGutShot: "Gutshot no turn",
      flopDoubleGutShot: "Duplo gutshot no flop",
      turnDoubleGutShot: "Duplo gutshot no turn",
      flopFlushDraw: "Projeto de flush no flop",
      turnFlushDraw: "Projeto de flush no turn",
      ppFlopStraightDraw: "PP + projeto de sequência no flop",
      ppTurnStraightDraw: "PP + projeto de sequência no turn",
      ppFlopFlushDraw: "PP + projeto de flush no flop",
      ppTurnFlushDraw: "PP + projeto de flush no turn",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Erro ao construir a árvore",
      description: `Ocorreu um erro ao construir a árvore.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Erro ao estimar o tamanho",
      description: `Ocorreu um erro ao estimar o tamanho da árvore.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Erro ao obter as mãos",
      description: `Ocorreu um erro ao obter as mãos do nó selecionado.\n\nTente novamente.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Erro ao obter as ações",
      description: `Ocorreu um erro ao obter a próxima ação do jogador.\n\nTente novamente.\n\n${support}`,
    },
    solvingError: {
      title: "Erro ao resolver",
      description: `Ocorreu um erro ao resolver a simulação atual.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Memória esgotada",
      description:
        "A memória disponível acabou e o Keldor não pode continuar.\n\n" +
        "Feche todos os outros aplicativos em segundo plano para deixar o máximo de memória para o Keldor. Se ainda assim não houver memória suficiente, remova algumas opções de aposta no menu de configuração para simplificar a árvore. Em geral, as opções de turn e river são as que mais aumentam a árvore; você também pode aumentar o limiar de all-in e o limiar de aposta para simplificar partes da árvore automaticamente. Para saber mais, consulte a documentação no nosso site {{website}}.\n\n" +
        'Clique no botão "Uso de memória" no topo do menu de configuração para confirmar que a sua árvore não é grande demais e que há memória suficiente no sistema.',
    },
    limitedMemoryWarning: {
      title: "Mais de 80% da memória do sistema em uso.",
      description:
        "Esta árvore usa mais de 80% da memória disponível do sistema.\n\n" +
        "O Keldor ou o seu sistema podem ficar instáveis e travar. Ainda é possível resolver esta árvore, mas é recomendável simplificá-la.\n\n" +
        "Clique em Resolver para iniciar a simulação.",
    },
  },
  dialogButtons: { ok: "OK", yes: "Sim", no: "Não" },
  updater: {
    updateRequest: "Há uma atualização disponível para o Keldor! Deseja atualizar agora?",
    error: "A atualização falhou. Se isso continuar, contate o suporte.",
  },
  language: { auto: "Automático", ...languageNames },
};

export default pt;
