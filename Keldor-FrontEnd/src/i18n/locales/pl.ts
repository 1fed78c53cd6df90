import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – Zakłady na ${name} – Potrzebny jest co najmniej 1 prawidłowy zakład większy od 0.`,
  betSizes: `${position} – Zakłady na ${name} – Każdy zakład musi być liczbą całkowitą równą 0 lub większą.`,
  betsLimit: `${position} – Zakłady na ${name} – Każdy zakład może wynosić najwyżej {{sizeLimit}} % puli.`,
  raises: `${position} – Przebicia na ${name} – Potrzebne jest co najmniej 1 prawidłowe przebicie większe od 0.`,
  raiseSizes: `${position} – Przebicia na ${name} – Każde przebicie musi być liczbą całkowitą równą 0 lub większą.`,
  raisesLimit: `${position} – Przebicia na ${name} – Każde przebicie może wynosić najwyżej {{sizeLimit}} % puli.`,
  allIn: `${position} – All-in na ${name} – Musi być prawidłowy.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} – Zakres – Board blokuje Twój zakres (${lower}), potrzebujesz co najmniej jednej wolnej ręki.`,
    range: `${position} – Zakres – Twój zakres musi zawierać co najmniej jedną rękę.`,
  },
  flop: street(position, "flopie"),
  turn: street(position, "turnie"),
  river: street(position, "riverze"),
});
const support =
  "Jeśli problem się powtarza, skontaktuj się z pomocą techniczną lub napisz do nas na {{supportEmail}}";
const checkParameters =
  "Sprawdź, czy wszystkie wprowadzone parametry początkowe są prawidłowe, i spróbuj ponownie.";

const pl: Translation = {
  common: {
    outOfPosition: "Bez pozycji",
    inPosition: "Na pozycji",
    oop: "OOP",
    ip: "IP",
    combos: "Kombinacje",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "Ręka",
    strategy: "Strategia",
    frequency: "Częst.",
    solve: "Rozwiąż",
    stop: "Zatrzymaj",
    stopping: "Zatrzymywanie",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} godz.",
    minutesSeconds: "{{minutes}}:{{seconds}} min",
    seconds_one: "{{count}} sekunda",
    seconds_few: "{{count}} sekundy",
    seconds_many: "{{count}} sekund",
    seconds_other: "{{count}} s",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Strategia + EV",
        strategyEQ: "Strategia + EQ",
        strategyEQR: "Strategia + EQR",
        range: "Zakres",
      },
      hands: "Ręce",
      equities: "Equity",
      ranges: "Zakresy",
      reset: "Resetuj",
    },
    pocketHands: { squares: "Kafelki", handsTable: "Tabela rąk" },
    madeHands: { madeHands: "Gotowe układy", drawsAndCombos: "Dobierania i kombinacje" },
    lowerPanel: { pocketHands: "Ręce startowe", madeHands: "Gotowe układy", actions: "Akcje" },
  },
  buttons: { clear: "Wyczyść", continue: "Dalej" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Pas",
    check: "Czekaj",
    call: "Sprawdź",
    bet: "Stawiaj",
    raise: "Przebij",
    allIn: "All-in",
  },
  menuBar: { help: "Pomoc" },
  playerActionsNode: { toAct: "Do ruchu" },
  chanceSelector: { select: "Wybierz {{street}}" },
  gameInfo: {
    elapsed: "Upłynęło",
    timeLeft: "Pozostało",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Eksploato\u00ADwalność",
    ofPot: "puli",
    new: "Nowa",
  },
  setUpMenu: {
    title: "Ustawienia gry",
    description: "Skonfiguruj swoją symulację.",
    memoryUsage: { callToAction: "Kliknij! -->", title: "Użycie pamięci" },
    basicGameSettings: {
      title: "Ustawienia podstawowe",
      startingPot: "Pula początkowa",
      smallestStack: "Najmniejszy stack",
      rake: "Rake",
      rakeCap: "Limit rake",
    },
    advancedGameSettings: {
      title: "Ustawienia zaawansowane",
      allInThreshold: "Próg all-in",
      mergingThreshold: "Próg scalania",
      maxActions: "Maks. akcji",
      targetExploitability: "Docelowa eksploatowalność",
    },
    boardSettings: { title: "Ustawienia boardu", selectBoard: "Wybierz board" },
    playerSettings: {
      oopTitle: "Ustawienia gracza bez pozycji",
      ipTitle: "Ustawienia gracza na pozycji",
      copyOtherBets: "Kopiuj zakłady drugiego gracza",
      range: "Zakres",
      selectRange: "Wybierz zakres",
      flopActions: "Akcje na flopie",
      turnActions: "Akcje na turnie",
      riverActions: "Akcje na riverze",
      allowedBets: "Dozwolone zakłady",
      allowedRaises: "Dozwolone przebicia",
      addAllIn: "Dodaj all-in",
    },
    buttons: { solve: "Rozwiąż", buildTreeOnly: "Tylko zbuduj drzewo" },
    validationErrors: {
      topMessage: "Popraw następujące problemy:",
      startingPot: "Pula początkowa – Musi być większa od 0.",
      effectiveStack: "Efektywny stack – Musi być większy od 0.",
      chipLimit:
        "Pula początkowa i najmniejszy stack – Pula początkowa plus dwukrotność najmniejszego stacka nie może przekraczać {{chipLimit}} żetonów.",
      rake: "Rake – Musi mieścić się w przedziale od 0 do 100. 0 wyłącza rake.",
      rakeCap: "Limit rake – Musi być większy lub równy 0. 0 wyłącza limit rake.",
      rakeCapLimit: "Limit rake – Nie może przekraczać {{chipLimit}} żetonów.",
      allInThreshold: "Próg all-in – Musi być większy lub równy 0. 0 wyłącza próg all-in.",
      mergingThreshold: "Próg scalania – Musi być większy lub równy 0. 0 wyłącza próg scalania.",
      maxNumberOfActions: "Maks. liczba akcji na rundę – Musi być większa lub równa 0.",
      targetExploitability:
        "Eksploatowalność – Musi być większa lub równa 0. 0 oznacza trening aż do zatrzymania.",
      wholeNumber: {
        startingPot: "Pula początkowa – Musi być liczbą całkowitą.",
        effectiveStack: "Efektywny stack – Musi być liczbą całkowitą.",
        rakeCap: "Limit rake – Musi być liczbą całkowitą.",
        maxNumberOfActions: "Maks. liczba akcji na rundę – Musi być liczbą całkowitą.",
      },
      number: {
        rake: "Rake – Musi być liczbą.",
        allInThreshold: "Próg all-in – Musi być liczbą.",
        mergingThreshold: "Próg scalania – Musi być liczbą.",
        targetExploitability: "Eksploatowalność – Musi być liczbą.",
      },
      tooLarge: {
        maxNumberOfActions: "Maks. liczba akcji na rundę – Liczba jest za duża.",
        allInThreshold: "Próg all-in – Liczba jest za duża.",
        mergingThreshold: "Próg scalania – Liczba jest za duża.",
        targetExploitability: "Eksploatowalność – Liczba jest za duża.",
      },
      board: "Board – Musisz wybrać co najmniej 3 karty na board.",
      rangesNeverMeet:
        "Zakresy – Oba zakresy nie mają rąk, które mogą się spotkać na tym boardzie.",
      oop: player("Bez pozycji", "bez pozycji"),
      ip: player("Na pozycji", "na pozycji"),
    },
  },
  rangeSelector: { weight: "Waga" },
  equityChart: { weak: "Słabe", strong: "Mocne" },
  madeHands: {
    madeHands: {
      highCard: "Wysoka karta",
      aceHigh: "As wysoko",
      pair: "Para",
      underPair: "Para poniżej",
      bottomPair: "Najniższa para",
      middlePair: "Środkowa para",
      topPair: "Najwyższa para",
      overPair: "Overpara",
      twoPair: "Dwie pary",
      topTwoPair: "Dwie najwyższe pary",
      threeOfAKind: "Trójka",
      set: "Set",
      straight: "Strit",
      bottomStraight: "Niski strit",
      middleStraight: "Środkowy strit",
      nutStraight: "Nutsowy strit",
      flush: "Kolor",
      nutFlush: "Nutsowy kolor",
      fullHouse: "Full",
      fourOfAKind: "Kareta",
      straightFlush: "Poker",
      royalFlush: "Poker królewski",
    },
    drawsAndCombos: {
      flopOesd: "Otwarty strit flop",
      turnOesd: "Otwarty strit turn",
      flopGutShot: "Gutshot flop",
      turnGutShot: "Gutshot turn",
      flopDoubleGutShot: "Podwójny gutshot flop",
      turnDoubleGutShot: "Podwójny gutshot turn",
      flopFlushDraw: "Dobieranie do koloru flop",
      turnFlushDraw: "Dobieranie do koloru turn",
      ppFlopStraightDraw: "PP + dobieranie do strita flop",
      ppTurnStraightDraw: "PP + dobieranie do strita turn",
      ppFlopFlushDraw: "PP + dobieranie do koloru flop",
      ppTurnFlushDraw: "PP + dobieranie do koloru turn",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Błąd budowy drzewa",
      description: `Podczas budowy drzewa wystąpił błąd.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Błąd szacowania rozmiaru",
      description: `Podczas szacowania rozmiaru drzewa wystąpił błąd.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Błąd pobierania rąk",
      description: `Podczas pobierania rąk z wybranego węzła wystąpił błąd.\n\nSpróbuj ponownie.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Błąd pobierania akcji",
      description: `Podczas pobierania następnej akcji gracza wystąpił błąd.\n\nSpróbuj ponownie.\n\n${support}`,
    },
    solvingError: {
      title: "Błąd rozwiązywania",
      description: `Podczas rozwiązywania bieżącej symulacji wystąpił błąd.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Brak pamięci",
      description:
        "Zabrakło dostępnej pamięci i Keldor nie może kontynuować.\n\n" +
        "Zamknij wszystkie inne aplikacje działające w tle, aby zostawić Keldor jak najwięcej pamięci. Jeśli pamięci nadal brakuje, usuń część opcji zakładów w menu ustawień, aby uprościć drzewo gry. Najbardziej powiększają drzewo opcje na turnie i riverze; możesz też podnieść próg all-in i próg zakładów, aby automatycznie uprościć część drzewa. Więcej informacji znajdziesz w dokumentacji na naszej stronie {{website}}.\n\n" +
        'Kliknij przycisk "Użycie pamięci" u góry menu ustawień, aby sprawdzić, czy drzewo nie jest zbyt duże i czy masz wystarczająco dużo pamięci.',
    },
    limitedMemoryWarning: {
      title: "Użyto ponad 80% pamięci systemu.",
      description:
        "To drzewo gry zajmuje ponad 80% dostępnej pamięci systemu.\n\n" +
        "Keldor lub system mogą działać niestabilnie i ulec awarii. Nadal możesz rozwiązać to drzewo, ale warto je uprościć.\n\n" +
        "Kliknij Rozwiąż, aby rozpocząć symulację.",
    },
  },
  dialogButtons: { ok: "OK", yes: "Tak", no: "Nie" },
  updater: {
    updateRequest: "Dostępna jest aktualizacja Keldor! Czy chcesz zaktualizować teraz?",
    error:
      "Aktualizacja nie powiodła się. Jeśli to się powtarza, skontaktuj się z pomocą techniczną.",
  },
  language: { auto: "Automatycznie", ...languageNames },
};

export default pl;
