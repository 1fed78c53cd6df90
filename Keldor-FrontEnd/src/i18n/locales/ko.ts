import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} ${name} 벳 – 0보다 큰 유효한 벳이 1개 이상 있어야 합니다.`,
  betSizes: `${position} ${name} 벳 – 각 벳은 0 이상의 정수여야 합니다.`,
  betsLimit: `${position} ${name} 벳 – 각 벳은 팟의 {{sizeLimit}}% 이하여야 합니다.`,
  raises: `${position} ${name} 레이즈 – 0보다 큰 유효한 레이즈가 1개 이상 있어야 합니다.`,
  raiseSizes: `${position} ${name} 레이즈 – 각 레이즈는 0 이상의 정수여야 합니다.`,
  raisesLimit: `${position} ${name} 레이즈 – 각 레이즈는 팟의 {{sizeLimit}}% 이하여야 합니다.`,
  allIn: `${position} ${name} 올인 – 유효해야 합니다.`,
});
const player = (position: string) => ({
  blockedRanges: {
    unblocked: `${position} 레인지 – 보드가 ${position} 레인지를 막고 있습니다. 막히지 않은 핸드가 하나 이상 있어야 합니다.`,
    range: `${position} 레인지 – 레인지에 핸드가 하나 이상 있어야 합니다.`,
  },
  flop: street(position, "플랍"),
  turn: street(position, "턴"),
  river: street(position, "리버"),
});
const support = "문제가 계속되면 지원팀에 문의하거나 {{supportEmail}}(으)로 이메일을 보내 주세요";
const checkParameters = "입력한 시작 매개변수가 모두 유효한지 확인한 후 다시 시도하세요.";

const ko: Translation = {
  common: {
    outOfPosition: "아웃 오브 포지션",
    inPosition: "인 포지션",
    oop: "OOP",
    ip: "IP",
    combos: "콤보",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "핸드",
    strategy: "전략",
    frequency: "빈도",
    solve: "솔브",
    stop: "중지",
    stopping: "중지 중",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}}시간",
    minutesSeconds: "{{minutes}}:{{seconds}}분",
    seconds_other: "{{count}}초",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "전략 + EV",
        strategyEQ: "전략 + EQ",
        strategyEQR: "전략 + EQR",
        range: "레인지",
      },
      hands: "핸드",
      equities: "에퀴티",
      ranges: "레인지",
      reset: "초기화",
    },
    pocketHands: { squares: "타일", handsTable: "핸드 표" },
    madeHands: { madeHands: "완성 핸드", drawsAndCombos: "드로우 및 콤보" },
    lowerPanel: { pocketHands: "스타팅 핸드", madeHands: "완성 핸드", actions: "액션" },
  },
  buttons: { clear: "지우기", continue: "계속" },
  rounds: { flop: "플랍", turn: "턴", river: "리버" },
  actions: {
    fold: "폴드",
    check: "체크",
    call: "콜",
    bet: "벳",
    raise: "레이즈",
    allIn: "올인",
  },
  menuBar: { help: "도움말" },
  playerActionsNode: { toAct: "차례" },
  chanceSelector: { select: "{{street}} 선택" },
  gameInfo: {
    elapsed: "경과 시간",
    timeLeft: "남은 시간",
    exploitability: "익스플로이터빌리티",
    ofPot: "팟 대비",
    new: "새로 만들기",
  },
  setUpMenu: {
    title: "게임 설정",
    description: "시뮬레이션을 구성하세요.",
    memoryUsage: { callToAction: "클릭하세요! -->", title: "메모리 사용량" },
    basicGameSettings: {
      title: "기본 설정",
      startingPot: "시작 팟",
      smallestStack: "가장 작은 스택",
      rake: "레이크",
      rakeCap: "레이크 상한",
    },
    advancedGameSettings: {
      title: "고급 설정",
      allInThreshold: "올인 임계값",
      mergingThreshold: "병합 임계값",
      maxActions: "최대 액션 수",
      targetExploitability: "목표 익스플로이터빌리티",
    },
    boardSettings: { title: "보드 설정", selectBoard: "보드 선택" },
    playerSettings: {
      oopTitle: "아웃 오브 포지션 설정",
      ipTitle: "인 포지션 설정",
      copyOtherBets: "상대 벳 복사",
      range: "레인지",
      selectRange: "레인지 선택",
      flopActions: "플랍 액션",
      turnActions: "턴 액션",
      riverActions: "리버 액션",
      allowedBets: "허용 벳",
      allowedRaises: "허용 레이즈",
      addAllIn: "올인 추가",
    },
    buttons: { solve: "솔브", buildTreeOnly: "트리만 만들기" },
    validationErrors: {
      topMessage: "다음 문제를 해결하세요:",
      startingPot: "시작 팟 – 0보다 커야 합니다.",
      effectiveStack: "유효 스택 – 0보다 커야 합니다.",
      chipLimit:
        "시작 팟과 가장 작은 스택 – 시작 팟에 가장 작은 스택의 두 배를 더한 값은 {{chipLimit}}칩을 넘을 수 없습니다.",
      rake: "레이크 – 0에서 100 사이여야 합니다. 0이면 레이크를 끕니다.",
      rakeCap: "레이크 상한 – 0 이상이어야 합니다. 0이면 상한을 끕니다.",
      rakeCapLimit: "레이크 상한 – {{chipLimit}}칩을 넘을 수 없습니다.",
      allInThreshold: "올인 임계값 – 0 이상이어야 합니다. 0이면 올인 임계값을 끕니다.",
      mergingThreshold: "병합 임계값 – 0 이상이어야 합니다. 0이면 병합 임계값을 끕니다.",
      maxNumberOfActions: "라운드당 최대 액션 수 – 0 이상이어야 합니다.",
      targetExploitability:
        "익스플로이터빌리티 – 0 이상이어야 합니다. 0이면 중지할 때까지 학습합니다.",
      wholeNumber: {
        startingPot: "시작 팟 – 정수여야 합니다.",
        effectiveStack: "유효 스택 – 정수여야 합니다.",
        rakeCap: "레이크 상한 – 정수여야 합니다.",
        maxNumberOfActions: "라운드당 최대 액션 수 – 정수여야 합니다.",
      },
      number: {
        rake: "레이크 – 숫자여야 합니다.",
        allInThreshold: "올인 임계값 – 숫자여야 합니다.",
        mergingThreshold: "병합 임계값 – 숫자여야 합니다.",
        targetExploitability: "익스플로이터빌리티 – 숫자여야 합니다.",
      },
      tooLarge: {
        maxNumberOfActions: "라운드당 최대 액션 수 – 숫자가 너무 큽니다.",
        allInThreshold: "올인 임계값 – 숫자가 너무 큽니다.",
        mergingThreshold: "병합 임계값 – 숫자가 너무 큽니다.",
        targetExploitability: "익스플로이터빌리티 – 숫자가 너무 큽니다.",
      },
      board: "보드 – 보드 카드를 3장 이상 선택해야 합니다.",
      rangesNeverMeet: "레인지 – 이 보드에서는 두 레인지 사이에 서로 맞설 수 있는 핸드가 없습니다.",
      oop: player("아웃 오브 포지션"),
      ip: player("인 포지션"),
    },
  },
  rangeSelector: { weight: "가중치" },
  equityChart: { weak: "약함", strong: "강함" },
  madeHands: {
    madeHands: {
      highCard: "하이 카드",
      aceHigh: "에이스 하이",
      pair: "원페어",
      underPair: "언더페어",
      bottomPair: "바텀 페어",
      middlePair: "미들 페어",
      topPair: "탑 페어",
      overPair: "오버페어",
      twoPair: "투페어",
      topTwoPair: "탑 투페어",
      threeOfAKind: "트립스",
      set: "셋",
      straight: "스트레이트",
      bottomStraight: "바텀 스트레이트",
      middleStraight: "미들 스트레이트",
      nutStraight: "너트 스트레이트",
      flush: "플러시",
      nutFlush: "너트 플러시",
      fullHouse: "풀하우스",
      fourOfAKind: "포카드",
      straightFlush: "스트레이트 플러시",
      royalFlush: "로열 플러시",
    },
    drawsAndCombos: {
      flopOesd: "플랍 양방향 스트레이트 드로우",
      turnOesd: "턴 양방향 스트레이트 드로우",
      flopGutShot: "플랍 거트샷",
      turnGutShot: "턴 거트샷",
      flopDoubleGutShot: "플랍 더블 거트샷",
      turnDoubleGutShot: "턴 더블 거트샷",
      flopFlushDraw: "플랍 플러시 드로우",
      turnFlushDraw: "턴 플러시 드로우",
      ppFlopStraightDraw: "PP + 플랍 스트레이트 드로우",
      ppTurnStraightDraw: "PP + 턴 스트레이트 드로우",
      ppFlopFlushDraw: "PP + 플랍 플러시 드로우",
      ppTurnFlushDraw: "PP + 턴 플러시 드로우",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "트리 생성 오류",
      description: `트리를 만드는 중 오류가 발생했습니다.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "크기 추정 오류",
      description: `트리 크기를 추정하는 중 오류가 발생했습니다.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "핸드 조회 오류",
      description: `선택한 노드의 핸드를 가져오는 중 오류가 발생했습니다.\n\n다시 시도하세요.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "액션 조회 오류",
      description: `플레이어의 다음 액션을 가져오는 중 오류가 발생했습니다.\n\n다시 시도하세요.\n\n${support}`,
    },
    solvingError: {
      title: "솔브 오류",
      description: `현재 시뮬레이션을 솔브하는 중 오류가 발생했습니다.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "메모리 부족",
      description:
        "사용 가능한 메모리가 모두 소진되어 Keldor가 계속할 수 없습니다.\n\n" +
        "Keldor가 최대한 많은 메모리를 쓸 수 있도록 백그라운드에서 실행 중인 다른 앱을 모두 닫으세요. 그래도 메모리가 부족하면 설정 메뉴에서 일부 베팅 옵션을 제거해 게임 트리를 단순화해야 합니다. 일반적으로 턴과 리버의 베팅 옵션이 트리를 가장 크게 만들며, 올인 임계값과 베팅 임계값을 높여 트리 일부를 자동으로 단순화할 수도 있습니다. 자세한 내용은 웹사이트의 문서({{website}})를 참고하세요.\n\n" +
        '설정 메뉴 위쪽의 "메모리 사용량" 버튼을 클릭해 게임 트리가 너무 크지 않은지, 시스템 메모리가 충분한지 확인하세요.',
    },
    limitedMemoryWarning: {
      title: "시스템 메모리의 80% 이상을 사용 중입니다.",
      description:
        "이 게임 트리는 사용 가능한 시스템 메모리의 80% 이상을 사용합니다.\n\n" +
        "Keldor 또는 시스템이 불안정해지고 충돌할 수 있습니다. 이 트리를 솔브할 수는 있지만 복잡도를 줄이는 것이 좋습니다.\n\n" +
        "시뮬레이션을 시작하려면 솔브를 클릭하세요.",
    },
  },
  dialogButtons: { ok: "확인", yes: "예", no: "아니요" },
  updater: {
    updateRequest: "Keldor 업데이트가 있습니다! 지금 업데이트하시겠습니까?",
    error: "업데이트에 실패했습니다. 계속 실패하면 지원팀에 문의하세요.",
  },
  language: { auto: "자동", ...languageNames },
};

export default ko;
