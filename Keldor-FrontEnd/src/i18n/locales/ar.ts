import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – رهانات ${name} – يجب وجود رهان صالح واحد على الأقل أكبر من 0.`,
  betSizes: `${position} – رهانات ${name} – يجب أن يكون كل رهان عددًا صحيحًا يساوي 0 أو أكبر.`,
  betsLimit: `${position} – رهانات ${name} – يجب ألا يتجاوز كل رهان {{sizeLimit}} % من القِدر.`,
  raises: `${position} – رفعات ${name} – يجب وجود رفع صالح واحد على الأقل أكبر من 0.`,
  raiseSizes: `${position} – رفعات ${name} – يجب أن يكون كل رفع عددًا صحيحًا يساوي 0 أو أكبر.`,
  raisesLimit: `${position} – رفعات ${name} – يجب ألا يتجاوز كل رفع {{sizeLimit}} % من القِدر.`,
  allIn: `${position} – كل الرقائق في ${name} – يجب أن يكون صالحًا.`,
});
const player = (position: string) => ({
  blockedRanges: {
    unblocked: `${position} – النطاق – الطاولة تحجب نطاقك (${position})، يجب أن تملك يدًا حرة واحدة على الأقل.`,
    range: `${position} – النطاق – يجب أن يحتوي نطاقك على يد واحدة على الأقل.`,
  },
  flop: street(position, "الفلوب"),
  turn: street(position, "التيرن"),
  river: street(position, "الريفر"),
});
const support = "إذا استمرت المشكلة، يُرجى التواصل مع الدعم أو مراسلتنا على {{supportEmail}}";
const checkParameters = "تأكد من صحة جميع معاملات البداية التي أدخلتها ثم حاول مرة أخرى.";

const ar: Translation = {
  common: {
    outOfPosition: "خارج الموقع",
    inPosition: "في الموقع",
    oop: "OOP",
    ip: "IP",
    combos: "التركيبات",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "اليد",
    strategy: "الاستراتيجية",
    frequency: "التكرار",
    solve: "حل",
    stop: "إيقاف",
    stopping: "جارٍ الإيقاف",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} ساعة",
    minutesSeconds: "{{minutes}}:{{seconds}} دقيقة",
    seconds_zero: "{{count}} ثانية",
    seconds_one: "ثانية واحدة ({{count}})",
    seconds_two: "ثانيتان ({{count}})",
    seconds_few: "{{count}} ثوانٍ",
    seconds_many: "{{count}} ثانية",
    seconds_other: "{{count}} ثانية",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "الاستراتيجية + EV",
        strategyEQ: "الاستراتيجية + EQ",
        strategyEQR: "الاستراتيجية + EQR",
        range: "النطاق",
      },
      hands: "الأيدي",
      equities: "حصص القِدر",
      ranges: "النطاقات",
      reset: "إعادة ضبط",
    },
    pocketHands: { squares: "مربعات", handsTable: "جدول الأيدي" },
    madeHands: { madeHands: "الأيدي المكتملة", drawsAndCombos: "السحوبات والتركيبات" },
    lowerPanel: { pocketHands: "أيدي البداية", madeHands: "الأيدي المكتملة", actions: "الأفعال" },
  },
  buttons: { clear: "مسح", continue: "متابعة" },
  rounds: { flop: "الفلوب", turn: "التيرن", river: "الريفر" },
  actions: {
    fold: "انسحاب",
    check: "تمرير",
    call: "مجاراة",
    bet: "رهان",
    raise: "رفع",
    allIn: "كل الرقائق",
  },
  menuBar: { help: "مساعدة" },
  playerActionsNode: { toAct: "دوره" },
  chanceSelector: { select: "اختر {{street}}" },
  gameInfo: {
    elapsed: "المنقضي",
    timeLeft: "المتبقي",
    exploitability: "قابلية الاستغلال",
    ofPot: "من القِدر",
    new: "جديد",
  },
  setUpMenu: {
    title: "إعداد اللعبة",
    description: "اضبط المحاكاة الخاصة بك.",
    memoryUsage: { callToAction: "انقر هنا! -->", title: "استخدام الذاكرة" },
    basicGameSettings: {
      title: "الإعدادات الأساسية",
      startingPot: "القِدر الابتدائي",
      smallestStack: "أصغر رصيد",
      rake: "العمولة",
      rakeCap: "سقف العمولة",
    },
    advancedGameSettings: {
      title: "الإعدادات المتقدمة",
      allInThreshold: "عتبة كل الرقائق",
      mergingThreshold: "عتبة الدمج",
      maxActions: "أقصى عدد أفعال",
      targetExploitability: "قابلية الاستغلال المستهدفة",
    },
    boardSettings: { title: "إعدادات الطاولة", selectBoard: "اختر أوراق الطاولة" },
    playerSettings: {
      oopTitle: "إعدادات اللاعب خارج الموقع",
      ipTitle: "إعدادات اللاعب في الموقع",
      copyOtherBets: "نسخ رهانات الآخر",
      range: "النطاق",
      selectRange: "اختر النطاق",
      flopActions: "أفعال الفلوب",
      turnActions: "أفعال التيرن",
      riverActions: "أفعال الريفر",
      allowedBets: "الرهانات المسموحة",
      allowedRaises: "الرفعات المسموحة",
      addAllIn: "إضافة كل الرقائق",
    },
    buttons: { solve: "حل", buildTreeOnly: "بناء الشجرة فقط" },
    validationErrors: {
      topMessage: "يُرجى إصلاح المشكلات التالية:",
      startingPot: "القِدر الابتدائي – يجب أن يكون أكبر من 0.",
      effectiveStack: "الرصيد الفعلي – يجب أن يكون أكبر من 0.",
      chipLimit:
        "القِدر الابتدائي وأصغر رصيد – يجب ألا يتجاوز القِدر الابتدائي مع ضعف أصغر رصيد {{chipLimit}} رقاقة.",
      rake: "العمولة – يجب أن تكون بين 0 و100. القيمة 0 تلغي العمولة.",
      rakeCap: "سقف العمولة – يجب أن يكون أكبر من 0 أو يساويه. القيمة 0 تلغي السقف.",
      rakeCapLimit: "سقف العمولة – يجب ألا يتجاوز {{chipLimit}} رقاقة.",
      allInThreshold:
        "عتبة كل الرقائق – يجب أن تكون أكبر من 0 أو تساويه. القيمة 0 تلغي هذه العتبة.",
      mergingThreshold: "عتبة الدمج – يجب أن تكون أكبر من 0 أو تساويه. القيمة 0 تلغي عتبة الدمج.",
      maxNumberOfActions: "أقصى عدد أفعال في الجولة – يجب أن يكون أكبر من 0 أو يساويه.",
      targetExploitability:
        "قابلية الاستغلال – يجب أن تكون أكبر من 0 أو تساويه. القيمة 0 تعني التدريب حتى الإيقاف.",
      wholeNumber: {
        startingPot: "القِدر الابتدائي – يجب أن تكون القيمة عددًا صحيحًا.",
        effectiveStack: "الرصيد الفعلي – يجب أن تكون القيمة عددًا صحيحًا.",
        rakeCap: "سقف العمولة – يجب أن تكون القيمة عددًا صحيحًا.",
        maxNumberOfActions: "أقصى عدد أفعال في الجولة – يجب أن تكون القيمة عددًا صحيحًا.",
      },
      number: {
        rake: "العمولة – يجب أن تكون القيمة رقمًا.",
        allInThreshold: "عتبة كل الرقائق – يجب أن تكون القيمة رقمًا.",
        mergingThreshold: "عتبة الدمج – يجب أن تكون القيمة رقمًا.",
        targetExploitability: "قابلية الاستغلال – يجب أن تكون القيمة رقمًا.",
      },
      tooLarge: {
        maxNumberOfActions: "أقصى عدد أفعال في الجولة – الرقم كبير جدًا.",
        allInThreshold: "عتبة كل الرقائق – الرقم كبير جدًا.",
        mergingThreshold: "عتبة الدمج – الرقم كبير جدًا.",
        targetExploitability: "قابلية الاستغلال – الرقم كبير جدًا.",
      },
      board: "الطاولة – يجب اختيار 3 أوراق على الأقل للطاولة.",
      rangesNeverMeet: "النطاقان – لا توجد في النطاقين يدان يمكن أن تتواجها على هذه الطاولة.",
      oop: player("خارج الموقع"),
      ip: player("في الموقع"),
    },
  },
  rangeSelector: { weight: "الوزن" },
  equityChart: { weak: "ضعيف", strong: "قوي" },
  madeHands: {
    madeHands: {
      highCard: "ورقة عالية",
      aceHigh: "آس عالٍ",
      pair: "زوج",
      underPair: "زوج أدنى",
      bottomPair: "الزوج السفلي",
      middlePair: "الزوج الأوسط",
      topPair: "الزوج الأعلى",
      overPair: "زوج أعلى من الطاولة",
      twoPair: "زوجان",
      topTwoPair: "أعلى زوجين",
      threeOfAKind: "ثلاثية",
      set: "سِت",
      straight: "متتالية",
      bottomStraight: "متتالية دنيا",
      middleStraight: "متتالية وسطى",
      nutStraight: "أقوى متتالية",
      flush: "فلاش",
      nutFlush: "أقوى فلاش",
      fullHouse: "فُل هاوس",
      fourOfAKind: "رباعية",
      straightFlush: "متتالية ملونة",
      royalFlush: "متتالية ملكية",
    },
    drawsAndCombos: {
      flopOesd: "سحب متتالية مفتوح في الفلوب",
      turnOesd: "سحب متتالية مفتوح في التيرن",
      flopGutShot: "سحب داخلي في الفلوب",
      turnGutShot: "سحب داخلي في التيرن",
      flopDoubleGutShot: "سحب داخلي مزدوج في الفلوب",
      turnDoubleGutShot: "سحب داخلي مزدوج في التيرن",
      flopFlushDraw: "سحب فلاش في الفلوب",
      turnFlushDraw: "سحب فلاش في التيرن",
      // A text reads in the direction of its first letter: the right-to-left mark ahead of "PP"
      // makes these read right to left, as "الاستراتيجية + EV" and every other label does.
      ppFlopStraightDraw: "\u200FPP + سحب متتالية في الفلوب",
      ppTurnStraightDraw: "\u200FPP + سحب متتالية في التيرن",
      ppFlopFlushDraw: "\u200FPP + سحب فلاش في الفلوب",
      ppTurnFlushDraw: "\u200FPP + سحب فلاش في التيرن",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "خطأ في بناء الشجرة",
      description: `حدث خطأ أثناء بناء الشجرة.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "خطأ في تقدير الحجم",
      description: `حدث خطأ أثناء تقدير حجم الشجرة.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "خطأ في جلب الأيدي",
      description: `حدث خطأ أثناء جلب أيدي العقدة المحددة.\n\nيُرجى المحاولة مرة أخرى.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "خطأ في جلب الأفعال",
      description: `حدث خطأ أثناء جلب الفعل التالي للاعب.\n\nيُرجى المحاولة مرة أخرى.\n\n${support}`,
    },
    solvingError: {
      title: "خطأ في الحل",
      description: `حدث خطأ أثناء حل المحاكاة الحالية.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "نفدت الذاكرة",
      description:
        "نفدت الذاكرة المتاحة ولا يستطيع Keldor المتابعة.\n\n" +
        "أغلق جميع التطبيقات الأخرى العاملة في الخلفية لإتاحة أكبر قدر من الذاكرة لـ Keldor. إذا بقيت الذاكرة غير كافية، فأزل بعض خيارات الرهان من قائمة الإعداد لتبسيط شجرة اللعبة. عادةً ما تكون خيارات التيرن والريفر الأكثر تضخيمًا للشجرة، ويمكنك أيضًا رفع عتبة كل الرقائق وعتبة الرهان لتبسيط أجزاء من الشجرة تلقائيًا. لمعرفة المزيد، اطلع على الوثائق في موقعنا {{website}}.\n\n" +
        'انقر على زر "استخدام الذاكرة" أعلى قائمة الإعداد للتأكد من أن شجرة اللعبة ليست كبيرة جدًا وأن ذاكرة النظام كافية.',
    },
    limitedMemoryWarning: {
      title: "تم استخدام أكثر من 80% من ذاكرة النظام.",
      description:
        "تستخدم شجرة اللعبة هذه أكثر من 80% من ذاكرة النظام المتاحة.\n\n" +
        "قد يؤدي ذلك إلى عدم استقرار Keldor أو نظامك وتعطلهما. لا يزال بإمكانك حل هذه الشجرة، لكن يُنصح بتبسيطها.\n\n" +
        "انقر على حل لبدء المحاكاة.",
    },
  },
  dialogButtons: { ok: "حسنًا", yes: "نعم", no: "لا" },
  updater: {
    updateRequest: "يتوفر تحديث لـ Keldor! هل تريد التحديث الآن؟",
    error: "فشل التحديث. إذا استمر ذلك، يُرجى التواصل مع الدعم.",
  },
  language: { auto: "تلقائي", ...languageNames },
};

export default ar;
