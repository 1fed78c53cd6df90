import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position}${name}下注 – 至少需要 1 个大于 0 的有效下注。`,
  betSizes: `${position}${name}下注 – 每个下注必须是大于或等于 0 的整数。`,
  betsLimit: `${position}${name}下注 – 每个下注不得超过底池的 {{sizeLimit}}%。`,
  raises: `${position}${name}加注 – 至少需要 1 个大于 0 的有效加注。`,
  raiseSizes: `${position}${name}加注 – 每个加注必须是大于或等于 0 的整数。`,
  raisesLimit: `${position}${name}加注 – 每个加注不得超过底池的 {{sizeLimit}}%。`,
  allIn: `${position}${name}全下 – 必须有效。`,
});
const player = (position: string) => ({
  blockedRanges: {
    unblocked: `${position}范围 – 公共牌阻挡了你的${position}范围，至少需要一手未被阻挡的牌。`,
    range: `${position}范围 – 你的范围中至少需要一手牌。`,
  },
  flop: street(position, "翻牌"),
  turn: street(position, "转牌"),
  river: street(position, "河牌"),
});
const support = "如果问题仍然存在，请联系支持团队或发送邮件至 {{supportEmail}}";
const checkParameters = "请确认你输入的所有初始参数均有效，然后重试。";

const zh: Translation = {
  common: {
    outOfPosition: "不利位置",
    inPosition: "有利位置",
    oop: "OOP",
    ip: "IP",
    combos: "组合",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "手牌",
    strategy: "策略",
    frequency: "频率",
    solve: "求解",
    stop: "停止",
    stopping: "正在停止",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} 小时",
    minutesSeconds: "{{minutes}}:{{seconds}} 分钟",
    seconds_other: "{{count}} 秒",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "策略 + EV",
        strategyEQ: "策略 + EQ",
        strategyEQR: "策略 + EQR",
        range: "范围",
      },
      hands: "手牌",
      equities: "权益",
      ranges: "范围",
      reset: "重置",
    },
    pocketHands: { squares: "方格", handsTable: "手牌表" },
    madeHands: { madeHands: "成牌", drawsAndCombos: "听牌与组合" },
    lowerPanel: { pocketHands: "起手牌", madeHands: "成牌", actions: "行动" },
  },
  buttons: { clear: "清除", continue: "继续" },
  rounds: { flop: "翻牌", turn: "转牌", river: "河牌" },
  actions: {
    fold: "弃牌",
    check: "过牌",
    call: "跟注",
    bet: "下注",
    raise: "加注",
    allIn: "全下",
  },
  menuBar: { help: "帮助" },
  playerActionsNode: { toAct: "待行动" },
  chanceSelector: { select: "选择{{street}}" },
  gameInfo: {
    elapsed: "已用时间",
    timeLeft: "剩余时间",
    exploitability: "可剥削度",
    ofPot: "底池",
    new: "新建",
  },
  setUpMenu: {
    title: "牌局设置",
    description: "配置你的模拟。",
    memoryUsage: { callToAction: "点这里！-->", title: "内存占用" },
    basicGameSettings: {
      title: "基本设置",
      startingPot: "初始底池",
      smallestStack: "最小筹码",
      rake: "抽水",
      rakeCap: "抽水上限",
    },
    advancedGameSettings: {
      title: "高级设置",
      allInThreshold: "全下阈值",
      mergingThreshold: "合并阈值",
      maxActions: "最多行动数",
      targetExploitability: "目标可剥削度",
    },
    boardSettings: { title: "公共牌设置", selectBoard: "选择公共牌" },
    playerSettings: {
      oopTitle: "不利位置设置",
      ipTitle: "有利位置设置",
      copyOtherBets: "复制对方下注",
      range: "范围",
      selectRange: "选择范围",
      flopActions: "翻牌行动",
      turnActions: "转牌行动",
      riverActions: "河牌行动",
      allowedBets: "允许的下注",
      allowedRaises: "允许的加注",
      addAllIn: "加入全下",
    },
    buttons: { solve: "求解", buildTreeOnly: "仅构建博弈树" },
    validationErrors: {
      topMessage: "请修正以下问题：",
      startingPot: "初始底池 – 必须大于 0。",
      effectiveStack: "有效筹码 – 必须大于 0。",
      chipLimit: "初始底池和最小筹码 – 初始底池加上两倍最小筹码不得超过 {{chipLimit}} 个筹码。",
      rake: "抽水 – 必须在 0 到 100 之间。0 表示不抽水。",
      rakeCap: "抽水上限 – 必须大于或等于 0。0 表示不设上限。",
      rakeCapLimit: "抽水上限 – 不得超过 {{chipLimit}} 个筹码。",
      allInThreshold: "全下阈值 – 必须大于或等于 0。0 表示关闭全下阈值。",
      mergingThreshold: "合并阈值 – 必须大于或等于 0。0 表示关闭合并阈值。",
      maxNumberOfActions: "每轮最多行动数 – 必须大于或等于 0。",
      targetExploitability: "可剥削度 – 必须大于或等于 0。0 表示一直训练直到停止。",
      wholeNumber: {
        startingPot: "初始底池 – 必须是整数。",
        effectiveStack: "有效筹码 – 必须是整数。",
        rakeCap: "抽水上限 – 必须是整数。",
        maxNumberOfActions: "每轮最多行动数 – 必须是整数。",
      },
      number: {
        rake: "抽水 – 必须是数字。",
        allInThreshold: "全下阈值 – 必须是数字。",
        mergingThreshold: "合并阈值 – 必须是数字。",
        targetExploitability: "可剥削度 – 必须是数字。",
      },
      tooLarge: {
        maxNumberOfActions: "每轮最多行动数 – 数字太大。",
        allInThreshold: "全下阈值 – 数字太大。",
        mergingThreshold: "合并阈值 – 数字太大。",
        targetExploitability: "可剥削度 – 数字太大。",
      },
      board: "公共牌 – 至少要选择 3 张公共牌。",
      rangesNeverMeet: "范围 – 在此公共牌下，两个范围中没有能够相遇的手牌。",
      oop: player("不利位置"),
      ip: player("有利位置"),
    },
  },
  rangeSelector: { weight: "权重" },
  equityChart: { weak: "弱", strong: "强" },
  madeHands: {
    madeHands: {
      highCard: "高牌",
      aceHigh: "A 高",
      pair: "一对",
      underPair: "低于公共牌的对子",
      bottomPair: "底对",
      middlePair: "中对",
      topPair: "顶对",
      overPair: "超对",
      twoPair: "两对",
      topTwoPair: "顶两对",
      threeOfAKind: "三条",
      set: "暗三",
      straight: "顺子",
      bottomStraight: "小顺子",
      middleStraight: "中顺子",
      nutStraight: "坚果顺子",
      flush: "同花",
      nutFlush: "坚果同花",
      fullHouse: "葫芦",
      fourOfAKind: "四条",
      straightFlush: "同花顺",
      royalFlush: "皇家同花顺",
    },
    drawsAndCombos: {
      flopOesd: "翻牌两头顺听牌",
      turnOesd: "转牌两头顺听牌",
      flopGutShot: "翻牌卡顺听牌",
      turnGutShot: "转牌卡顺听牌",
      flopDoubleGutShot: "翻牌双卡顺听牌",
      turnDoubleGutShot: "转牌双卡顺听牌",
      flopFlushDraw: "翻牌同花听牌",
      turnFlushDraw: "转牌同花听牌",
      ppFlopStraightDraw: "PP + 翻牌顺子听牌",
      ppTurnStraightDraw: "PP + 转牌顺子听牌",
      ppFlopFlushDraw: "PP + 翻牌同花听牌",
      ppTurnFlushDraw: "PP + 转牌同花听牌",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "构建博弈树出错",
      description: `构建博弈树时出错。\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "估算大小出错",
      description: `估算博弈树大小时出错。\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "读取手牌出错",
      description: `读取所选节点的手牌时出错。\n\n请重试。\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "读取行动出错",
      description: `读取玩家的下一步行动时出错。\n\n请重试。\n\n${support}`,
    },
    solvingError: {
      title: "求解出错",
      description: `求解当前模拟时出错。\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "内存不足",
      description:
        "可用内存已耗尽，Keldor 无法继续。\n\n" +
        "请关闭所有其他后台程序，为 Keldor 留出尽可能多的内存。如果内存仍然不足，请在设置菜单中删除一些下注选项以简化博弈树。通常转牌和河牌的选项对博弈树大小影响最大；你也可以提高全下阈值和下注阈值，自动简化博弈树的部分内容。如需了解更多，请访问我们网站上的文档：{{website}}。\n\n" +
        "点击设置菜单顶部的“内存占用”按钮，确认博弈树不会过大并且系统内存足够。",
    },
    limitedMemoryWarning: {
      title: "已使用超过 80% 的系统内存。",
      description:
        "此博弈树占用了超过 80% 的可用系统内存。\n\n" +
        "这可能导致 Keldor 或系统不稳定甚至崩溃。你仍然可以求解此博弈树，但建议先简化它。\n\n" +
        "点击“求解”开始模拟。",
    },
  },
  dialogButtons: { ok: "确定", yes: "是", no: "否" },
  updater: {
    updateRequest: "Keldor 有可用更新！要现在更新吗？",
    error: "更新失败。如果问题持续出现，请联系支持团队。",
  },
  language: { auto: "自动", ...languageNames },
};

export default zh;
