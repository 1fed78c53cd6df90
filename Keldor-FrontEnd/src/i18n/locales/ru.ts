import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – Ставки на ${name} – Нужна хотя бы 1 допустимая ставка больше 0.`,
  betSizes: `${position} – Ставки на ${name} – Каждая ставка должна быть целым числом не меньше 0.`,
  betsLimit: `${position} – Ставки на ${name} – Каждая ставка должна быть не больше {{sizeLimit}} % банка.`,
  raises: `${position} – Рейзы на ${name} – Нужен хотя бы 1 допустимый рейз больше 0.`,
  raiseSizes: `${position} – Рейзы на ${name} – Каждый рейз должен быть целым числом не меньше 0.`,
  raisesLimit: `${position} – Рейзы на ${name} – Каждый рейз должен быть не больше {{sizeLimit}} % банка.`,
  allIn: `${position} – Олл-ин на ${name} – Должен быть допустимым.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} – Диапазон – Борд блокирует ваш диапазон (${lower}), нужна хотя бы одна свободная рука.`,
    range: `${position} – Диапазон – В диапазоне должна быть хотя бы одна рука.`,
  },
  flop: street(position, "флопе"),
  turn: street(position, "тёрне"),
  river: street(position, "ривере"),
});
const support =
  "Если проблема не исчезнет, обратитесь в поддержку или напишите нам на {{supportEmail}}";
const checkParameters =
  "Убедитесь, что все введённые начальные параметры допустимы, и попробуйте снова.";

const ru: Translation = {
  common: {
    outOfPosition: "Без позиции",
    inPosition: "В позиции",
    oop: "OOP",
    ip: "IP",
    combos: "Комбо",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Рука",
    strategy: "Стратегия",
    frequency: "Част.",
    solve: "Решить",
    stop: "Стоп",
    stopping: "Остановка",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} ч",
    minutesSeconds: "{{minutes}}:{{seconds}} мин",
    seconds_one: "{{count}} секунда",
    seconds_few: "{{count}} секунды",
    seconds_many: "{{count}} секунд",
    seconds_other: "{{count}} с",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Стратегия + EV",
        strategyEQ: "Стратегия + EQ",
        strategyEQR: "Стратегия + EQR",
        range: "Диапазон",
      },
      hands: "Руки",
      equities: "Эквити",
      ranges: "Диапазоны",
      reset: "Сбросить",
    },
    pocketHands: { squares: "Плитки", handsTable: "Таблица рук" },
    madeHands: { madeHands: "Готовые руки", drawsAndCombos: "Дро и комбо" },
    lowerPanel: { pocketHands: "Стартовые руки", madeHands: "Готовые руки", actions: "Действия" },
  },
  buttons: { clear: "Очистить", continue: "Продолжить" },
  rounds: { flop: "Флоп", turn: "Тёрн", river: "Ривер" },
  actions: {
    fold: "Фолд",
    check: "Чек",
    call: "Колл",
    bet: "Бет",
    raise: "Рейз",
    allIn: "Олл-ин",
  },
  menuBar: { help: "Справка" },
  playerActionsNode: { toAct: "Ход" },
  chanceSelector: { select: "Выбрать {{street}}" },
  gameInfo: {
    elapsed: "Прошло",
    timeLeft: "Осталось",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Эксплуати\u00ADруемость",
    ofPot: "банка",
    new: "Новая",
  },
  setUpMenu: {
    title: "Настройка игры",
    description: "Настройте симуляцию.",
    memoryUsage: { callToAction: "Нажмите! -->", title: "Память" },
    basicGameSettings: {
      title: "Основные настройки",
      startingPot: "Начальный банк",
      smallestStack: "Наименьший стек",
      rake: "Рейк",
      rakeCap: "Предел рейка",
    },
    advancedGameSettings: {
      title: "Расширенные настройки",
      allInThreshold: "Порог олл-ина",
      mergingThreshold: "Порог слияния",
      maxActions: "Макс. действий",
      targetExploitability: "Целевая эксплуатируемость",
    },
    boardSettings: { title: "Настройки борда", selectBoard: "Выбрать борд" },
    playerSettings: {
      oopTitle: "Игрок без позиции",
      ipTitle: "Игрок в позиции",
      copyOtherBets: "Копировать ставки соперника",
      range: "Диапазон",
      selectRange: "Выбрать диапазон",
      flopActions: "Действия на флопе",
      turnActions: "Действия на тёрне",
      riverActions: "Действия на ривере",
      allowedBets: "Допустимые ставки",
      allowedRaises: "Допустимые рейзы",
      addAllIn: "Добавить олл-ин",
    },
    buttons: { solve: "Решить", buildTreeOnly: "Только построить дерево" },
    validationErrors: {
      topMessage: "Исправьте следующие ошибки:",
      startingPot: "Начальный банк – Должен быть больше 0.",
      effectiveStack: "Эффективный стек – Должен быть больше 0.",
      chipLimit:
        "Начальный банк и наименьший стек – Начальный банк плюс удвоенный наименьший стек не должен превышать {{chipLimit}} фишек.",
      rake: "Рейк – Должен быть от 0 до 100. 0 отключает рейк.",
      rakeCap: "Предел рейка – Должен быть не меньше 0. 0 отключает предел рейка.",
      rakeCapLimit: "Предел рейка – Не должен превышать {{chipLimit}} фишек.",
      allInThreshold: "Порог олл-ина – Должен быть не меньше 0. 0 отключает порог олл-ина.",
      mergingThreshold: "Порог слияния – Должен быть не меньше 0. 0 отключает порог слияния.",
      maxNumberOfActions: "Макс. число действий за улицу – Должно быть не меньше 0.",
      targetExploitability:
        "Эксплуатируемость – Должна быть не меньше 0. При 0 обучение идёт до остановки.",
      wholeNumber: {
        startingPot: "Начальный банк – Значение должно быть целым числом.",
        effectiveStack: "Эффективный стек – Значение должно быть целым числом.",
        rakeCap: "Предел рейка – Значение должно быть целым числом.",
        maxNumberOfActions: "Макс. число действий за улицу – Значение должно быть целым числом.",
      },
      number: {
        rake: "Рейк – Значение должно быть числом.",
        allInThreshold: "Порог олл-ина – Значение должно быть числом.",
        mergingThreshold: "Порог слияния – Значение должно быть числом.",
        targetExploitability: "Эксплуатируемость – Значение должно быть числом.",
      },
      tooLarge: {
        maxNumberOfActions: "Макс. число действий за улицу – Число слишком большое.",
        allInThreshold: "Порог олл-ина – Число слишком большое.",
        mergingThreshold: "Порог слияния – Число слишком большое.",
        targetExploitability: "Эксплуатируемость – Число слишком большое.",
      },
      board: "Борд – Нужно выбрать не менее 3 карт для борда.",
      rangesNeverMeet:
        "Диапазоны – В двух диапазонах нет рук, которые могут встретиться на этом борде.",
      oop: player("Без позиции", "без позиции"),
      ip: player("В позиции", "в позиции"),
    },
  },
  rangeSelector: { weight: "Вес" },
  equityChart: { weak: "Слабые", strong: "Сильные" },
  madeHands: {
    madeHands: {
      highCard: "Старшая карта",
      aceHigh: "Старший туз",
      pair: "Пара",
      underPair: "Андерпара",
      bottomPair: "Нижняя пара",
      middlePair: "Средняя пара",
      topPair: "Топ-пара",
      overPair: "Оверпара",
      twoPair: "Две пары",
      topTwoPair: "Две старшие пары",
      threeOfAKind: "Трипс",
      set: "Сет",
      straight: "Стрит",
      bottomStraight: "Нижний стрит",
      middleStraight: "Средний стрит",
      nutStraight: "Натсовый стрит",
      flush: "Флеш",
      nutFlush: "Натсовый флеш",
      fullHouse: "Фулл-хаус",
      fourOfAKind: "Каре",
      straightFlush: "Стрит-флеш",
      royalFlush: "Роял-флеш",
    },
    drawsAndCombos: {
      flopOesd: "Двустороннее стрит-дро на флопе",
      turnOesd: "Двустороннее стрит-дро на тёрне",
      flopGutShot: "Гатшот на флопе",
      turnGutShot: "Гатшот на тёрне",
      flopDoubleGutShot: "Двойной гатшот на флопе",
      turnDoubleGutShot: "Двойной гатшот на тёрне",
      flopFlushDraw: "Флеш-дро на флопе",
      turnFlushDraw: "Флеш-дро на тёрне",
      ppFlopStraightDraw: "PP + стрит-дро на флопе",
      ppTurnStraightDraw: "PP + стрит-дро на тёрне",
      ppFlopFlushDraw: "PP + флеш-дро на флопе",
      ppTurnFlushDraw: "PP + флеш-дро на тёрне",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Ошибка построения дерева",
      description: `При построении дерева произошла ошибка.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Ошибка оценки размера",
      description: `При оценке размера дерева произошла ошибка.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Ошибка получения рук",
      description: `При получении рук выбранного узла произошла ошибка.\n\nПопробуйте ещё раз.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Ошибка получения действий",
      description: `При получении следующего действия игрока произошла ошибка.\n\nПопробуйте ещё раз.\n\n${support}`,
    },
    solvingError: {
      title: "Ошибка решения",
      description: `При решении текущей симуляции произошла ошибка.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Недостаточно памяти",
      description:
        "Доступная память закончилась, и Keldor не может продолжить.\n\n" +
        "Закройте все остальные фоновые приложения, чтобы освободить для Keldor как можно больше памяти. Если памяти всё равно не хватает, уберите часть вариантов ставок в меню настройки, чтобы упростить дерево игры. Обычно сильнее всего дерево увеличивают варианты на тёрне и ривере; можно также повысить порог олл-ина и порог ставок, чтобы автоматически упростить части дерева. Подробнее — в документации на нашем сайте {{website}}.\n\n" +
        'Нажмите кнопку "Память" вверху меню настройки, чтобы убедиться, что дерево не слишком большое и системной памяти достаточно.',
    },
    limitedMemoryWarning: {
      title: "Занято более 80% системной памяти.",
      description:
        "Это дерево игры занимает более 80% доступной системной памяти.\n\n" +
        "Keldor или система могут работать нестабильно и аварийно завершиться. Решить это дерево всё ещё можно, но лучше его упростить.\n\n" +
        "Нажмите «Решить», чтобы начать симуляцию.",
    },
  },
  dialogButtons: { ok: "ОК", yes: "Да", no: "Нет" },
  updater: {
    updateRequest: "Доступно обновление Keldor! Обновить сейчас?",
    error: "Не удалось обновить. Если ошибка повторится, обратитесь в поддержку.",
  },
  language: { auto: "Авто", ...languageNames },
};

export default ru;
