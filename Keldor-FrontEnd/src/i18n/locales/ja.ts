import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} ${name}のベット – 0 より大きい有効なベットが 1 つ以上必要です。`,
  betSizes: `${position} ${name}のベット – 各ベットは 0 以上の整数で指定してください。`,
  betsLimit: `${position} ${name}のベット – 各ベットはポットの {{sizeLimit}} % 以下にしてください。`,
  raises: `${position} ${name}のレイズ – 0 より大きい有効なレイズが 1 つ以上必要です。`,
  raiseSizes: `${position} ${name}のレイズ – 各レイズは 0 以上の整数で指定してください。`,
  raisesLimit: `${position} ${name}のレイズ – 各レイズはポットの {{sizeLimit}} % 以下にしてください。`,
  allIn: `${position} ${name}のオールイン – 有効な値である必要があります。`,
});
const player = (position: string) => ({
  blockedRanges: {
    unblocked: `${position} レンジ – ボードが${position}のレンジをブロックしています。ブロックされていないハンドが 1 つ以上必要です。`,
    range: `${position} レンジ – レンジにハンドが 1 つ以上必要です。`,
  },
  flop: street(position, "フロップ"),
  turn: street(position, "ターン"),
  river: street(position, "リバー"),
});
const support =
  "問題が解決しない場合は、サポートに連絡するか {{supportEmail}} までメールでお問い合わせください";
const checkParameters = "入力した開始パラメーターがすべて有効か確認して、もう一度お試しください。";

const ja: Translation = {
  common: {
    outOfPosition: "アウトオブポジション",
    inPosition: "インポジション",
    oop: "OOP",
    ip: "IP",
    combos: "コンボ",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "ハンド",
    strategy: "戦略",
    frequency: "頻度",
    solve: "ソルブ",
    stop: "停止",
    stopping: "停止中",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} 時間",
    minutesSeconds: "{{minutes}}:{{seconds}} 分",
    seconds_other: "{{count}} 秒",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "戦略 + EV",
        strategyEQ: "戦略 + EQ",
        strategyEQR: "戦略 + EQR",
        range: "レンジ",
      },
      hands: "ハンド",
      equities: "エクイティ",
      ranges: "レンジ",
      reset: "リセット",
    },
    pocketHands: { squares: "タイル", handsTable: "ハンド表" },
    madeHands: { madeHands: "メイドハンド", drawsAndCombos: "ドローとコンボ" },
    lowerPanel: { pocketHands: "ハンド", madeHands: "メイドハンド", actions: "アクション" },
  },
  buttons: { clear: "クリア", continue: "続行" },
  rounds: { flop: "フロップ", turn: "ターン", river: "リバー" },
  actions: {
    fold: "フォールド",
    check: "チェック",
    call: "コール",
    bet: "ベット",
    raise: "レイズ",
    allIn: "オールイン",
  },
  menuBar: { help: "ヘルプ" },
  playerActionsNode: { toAct: "手番" },
  chanceSelector: { select: "{{street}}を選択" },
  gameInfo: {
    elapsed: "経過時間",
    timeLeft: "残り時間",
    exploitability: "エクスプロイタビリティ",
    ofPot: "ポット比",
    new: "新規",
  },
  setUpMenu: {
    title: "ゲーム設定",
    description: "シミュレーションを設定します。",
    memoryUsage: { callToAction: "クリック！ -->", title: "メモリ使用量" },
    basicGameSettings: {
      title: "基本設定",
      startingPot: "開始ポット",
      smallestStack: "最小スタック",
      rake: "レーキ",
      rakeCap: "レーキ上限",
    },
    advancedGameSettings: {
      title: "詳細設定",
      allInThreshold: "オールインしきい値",
      mergingThreshold: "統合しきい値",
      maxActions: "最大アクション数",
      targetExploitability: "目標エクスプロイタビリティ",
    },
    boardSettings: { title: "ボード設定", selectBoard: "ボードを選択" },
    playerSettings: {
      oopTitle: "アウトオブポジションの設定",
      ipTitle: "インポジションの設定",
      copyOtherBets: "相手のベットをコピー",
      range: "レンジ",
      selectRange: "レンジを選択",
      flopActions: "フロップのアクション",
      turnActions: "ターンのアクション",
      riverActions: "リバーのアクション",
      allowedBets: "許可するベット",
      allowedRaises: "許可するレイズ",
      addAllIn: "オールインを追加",
    },
    buttons: { solve: "ソルブ", buildTreeOnly: "ツリーのみ作成" },
    validationErrors: {
      topMessage: "次の問題を修正してください：",
      startingPot: "開始ポット – 0 より大きくする必要があります。",
      effectiveStack: "有効スタック – 0 より大きくする必要があります。",
      chipLimit:
        "開始ポットと最小スタック – 開始ポットと最小スタックの 2 倍の合計は {{chipLimit}} チップ以下にしてください。",
      rake: "レーキ – 0 から 100 の間で指定してください。0 でレーキなしになります。",
      rakeCap: "レーキ上限 – 0 以上で指定してください。0 で上限なしになります。",
      rakeCapLimit: "レーキ上限 – {{chipLimit}} チップ以下にしてください。",
      allInThreshold:
        "オールインしきい値 – 0 以上で指定してください。0 でオールインしきい値を無効にします。",
      mergingThreshold: "統合しきい値 – 0 以上で指定してください。0 で統合しきい値を無効にします。",
      maxNumberOfActions: "ラウンドごとの最大アクション数 – 0 以上で指定してください。",
      targetExploitability:
        "エクスプロイタビリティ – 0 以上で指定してください。0 は停止するまでトレーニングします。",
      wholeNumber: {
        startingPot: "開始ポット – 整数で指定してください。",
        effectiveStack: "有効スタック – 整数で指定してください。",
        rakeCap: "レーキ上限 – 整数で指定してください。",
        maxNumberOfActions: "ラウンドごとの最大アクション数 – 整数で指定してください。",
      },
      number: {
        rake: "レーキ – 数値で指定してください。",
        allInThreshold: "オールインしきい値 – 数値で指定してください。",
        mergingThreshold: "統合しきい値 – 数値で指定してください。",
        targetExploitability: "エクスプロイタビリティ – 数値で指定してください。",
      },
      tooLarge: {
        maxNumberOfActions: "ラウンドごとの最大アクション数 – 数値が大きすぎます。",
        allInThreshold: "オールインしきい値 – 数値が大きすぎます。",
        mergingThreshold: "統合しきい値 – 数値が大きすぎます。",
        targetExploitability: "エクスプロイタビリティ – 数値が大きすぎます。",
      },
      board: "ボード – ボードには 3 枚以上のカードを選択してください。",
      rangesNeverMeet: "レンジ – このボードでは、2 つのレンジの間に対戦できるハンドがありません。",
      oop: player("アウトオブポジション"),
      ip: player("インポジション"),
    },
  },
  rangeSelector: { weight: "ウェイト" },
  equityChart: { weak: "弱い", strong: "強い" },
  madeHands: {
    madeHands: {
      highCard: "ハイカード",
      aceHigh: "エースハイ",
      pair: "ワンペア",
      underPair: "アンダーペア",
      bottomPair: "ボトムペア",
      middlePair: "ミドルペア",
      topPair: "トップペア",
      overPair: "オーバーペア",
      twoPair: "ツーペア",
      topTwoPair: "トップツーペア",
      threeOfAKind: "トリップス",
      set: "セット",
      straight: "ストレート",
      bottomStraight: "ボトムストレート",
      middleStraight: "ミドルストレート",
      nutStraight: "ナッツストレート",
      flush: "フラッシュ",
      nutFlush: "ナッツフラッシュ",
      fullHouse: "フルハウス",
      fourOfAKind: "フォーカード",
      straightFlush: "ストレートフラッシュ",
      royalFlush: "ロイヤルフラッシュ",
    },
    drawsAndCombos: {
      flopOesd: "フロップ両面ストレートドロー",
      turnOesd: "ターン両面ストレートドロー",
      flopGutShot: "フロップガットショット",
      turnGutShot: "ターンガットショット",
      flopDoubleGutShot: "フロップダブルガットショット",
      turnDoubleGutShot: "ターンダブルガットショット",
      flopFlushDraw: "フロップフラッシュドロー",
      turnFlushDraw: "ターンフラッシュドロー",
      ppFlopStraightDraw: "PP + フロップストレートドロー",
      ppTurnStraightDraw: "PP + ターンストレートドロー",
      ppFlopFlushDraw: "PP + フロップフラッシュドロー",
      ppTurnFlushDraw: "PP + ターンフラッシュドロー",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "ツリー作成エラー",
      description: `ツリーの作成中にエラーが発生しました。\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "サイズ見積もりエラー",
      description: `ツリーのサイズの見積もり中にエラーが発生しました。\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "ハンド取得エラー",
      description: `選択したノードのハンドの取得中にエラーが発生しました。\n\nもう一度お試しください。\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "アクション取得エラー",
      description: `プレイヤーの次のアクションの取得中にエラーが発生しました。\n\nもう一度お試しください。\n\n${support}`,
    },
    solvingError: {
      title: "ソルブエラー",
      description: `現在のシミュレーションのソルブ中にエラーが発生しました。\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "メモリ不足",
      description:
        "使用可能なメモリを使い切ったため、Keldor を続行できません。\n\n" +
        "Keldor ができるだけ多くのメモリを使えるよう、バックグラウンドで動いている他のアプリをすべて閉じてください。それでもメモリが足りない場合は、設定メニューでベットの選択肢を減らしてゲームツリーを簡単にする必要があります。一般にターンとリバーの選択肢がツリーを最も大きくします。オールインしきい値やベットしきい値を上げて、ツリーの一部を自動的に簡略化することもできます。詳しくはウェブサイトのドキュメント（{{website}}）をご覧ください。\n\n" +
        "設定メニュー上部の「メモリ使用量」ボタンをクリックして、ゲームツリーが大きすぎないこと、システムメモリが足りていることを確認してください。",
    },
    limitedMemoryWarning: {
      title: "システムメモリの 80% 以上を使用しています。",
      description:
        "このゲームツリーは使用可能なシステムメモリの 80% 以上を使用します。\n\n" +
        "Keldor やシステムが不安定になり、クラッシュするおそれがあります。このツリーをソルブすることはできますが、複雑さを減らすことをおすすめします。\n\n" +
        "シミュレーションを開始するには「ソルブ」をクリックしてください。",
    },
  },
  dialogButtons: { ok: "OK", yes: "はい", no: "いいえ" },
  updater: {
    updateRequest: "Keldor のアップデートがあります！今すぐアップデートしますか？",
    error: "アップデートに失敗しました。繰り返し発生する場合はサポートにお問い合わせください。",
  },
  language: { auto: "自動", ...languageNames },
};

export default ja;
