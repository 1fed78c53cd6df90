import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – ${name} बेट – 0 से बड़ी कम से कम 1 मान्य बेट ज़रूरी है।`,
  betSizes: `${position} – ${name} बेट – हर बेट 0 या उससे बड़ी पूर्ण संख्या होनी चाहिए।`,
  betsLimit: `${position} – ${name} बेट – हर बेट पॉट के अधिकतम {{sizeLimit}} % तक हो सकती है।`,
  raises: `${position} – ${name} रेज़ – 0 से बड़ी कम से कम 1 मान्य रेज़ ज़रूरी है।`,
  raiseSizes: `${position} – ${name} रेज़ – हर रेज़ 0 या उससे बड़ी पूर्ण संख्या होनी चाहिए।`,
  raisesLimit: `${position} – ${name} रेज़ – हर रेज़ पॉट के अधिकतम {{sizeLimit}} % तक हो सकती है।`,
  allIn: `${position} – ${name} ऑल-इन – मान्य होना चाहिए।`,
});
const player = (position: string) => ({
  blockedRanges: {
    unblocked: `${position} – रेंज – बोर्ड आपकी ${position} रेंज को ब्लॉक करता है, कम से कम एक खाली हाथ होना चाहिए।`,
    range: `${position} – रेंज – आपकी रेंज में कम से कम एक हाथ होना चाहिए।`,
  },
  flop: street(position, "फ्लॉप"),
  turn: street(position, "टर्न"),
  river: street(position, "रिवर"),
});
const support = "अगर समस्या बनी रहे तो कृपया सपोर्ट से संपर्क करें या हमें {{supportEmail}} पर ईमेल करें";
const checkParameters = "जाँच लें कि आपके डाले गए सभी शुरुआती पैरामीटर मान्य हैं और फिर से कोशिश करें।";

const hi: Translation = {
  common: {
    outOfPosition: "पोज़िशन से बाहर",
    inPosition: "पोज़िशन में",
    oop: "OOP",
    ip: "IP",
    combos: "कॉम्बो",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "हाथ",
    strategy: "रणनीति",
    frequency: "आवृत्ति",
    solve: "हल करें",
    stop: "रोकें",
    stopping: "रुक रहा है",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} घंटे",
    minutesSeconds: "{{minutes}}:{{seconds}} मिनट",
    seconds_one: "{{count}} सेकंड",
    seconds_other: "{{count}} सेकंड",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "रणनीति + EV",
        strategyEQ: "रणनीति + EQ",
        strategyEQR: "रणनीति + EQR",
        range: "रेंज",
      },
      hands: "हाथ",
      equities: "इक्विटी",
      ranges: "रेंज",
      reset: "रीसेट",
    },
    pocketHands: { squares: "खाने", handsTable: "हाथों की तालिका" },
    madeHands: { madeHands: "बने हुए हाथ", drawsAndCombos: "ड्रॉ और कॉम्बो" },
    lowerPanel: { pocketHands: "शुरुआती हाथ", madeHands: "बने हुए हाथ", actions: "चालें" },
  },
  buttons: { clear: "साफ़ करें", continue: "जारी रखें" },
  rounds: { flop: "फ्लॉप", turn: "टर्न", river: "रिवर" },
  actions: {
    fold: "फोल्ड",
    check: "चेक",
    call: "कॉल",
    bet: "बेट",
    raise: "रेज़",
    allIn: "ऑल-इन",
  },
  menuBar: { help: "सहायता" },
  playerActionsNode: { toAct: "बारी" },
  chanceSelector: { select: "{{street}} चुनें" },
  gameInfo: {
    elapsed: "बीता समय",
    timeLeft: "बचा समय",
    exploitability: "एक्सप्लॉइटेबिलिटी",
    ofPot: "पॉट का",
    new: "नया",
  },
  setUpMenu: {
    title: "गेम सेटअप",
    description: "अपना सिमुलेशन कॉन्फ़िगर करें।",
    memoryUsage: { callToAction: "यहाँ क्लिक करें! -->", title: "मेमोरी उपयोग" },
    basicGameSettings: {
      title: "बुनियादी सेटिंग्स",
      startingPot: "शुरुआती पॉट",
      smallestStack: "सबसे छोटा स्टैक",
      rake: "रेक",
      rakeCap: "रेक सीमा",
    },
    advancedGameSettings: {
      title: "उन्नत सेटिंग्स",
      allInThreshold: "ऑल-इन सीमा",
      mergingThreshold: "मर्जिंग सीमा",
      maxActions: "अधिकतम चालें",
      targetExploitability: "लक्ष्य एक्सप्लॉइटेबिलिटी",
    },
    boardSettings: { title: "बोर्ड सेटिंग्स", selectBoard: "बोर्ड चुनें" },
    playerSettings: {
      oopTitle: "पोज़िशन से बाहर की सेटिंग्स",
      ipTitle: "पोज़िशन में की सेटिंग्स",
      copyOtherBets: "दूसरे की बेट कॉपी करें",
      range: "रेंज",
      selectRange: "रेंज चुनें",
      flopActions: "फ्लॉप की चालें",
      turnActions: "टर्न की चालें",
      riverActions: "रिवर की चालें",
      allowedBets: "अनुमत बेट",
      allowedRaises: "अनुमत रेज़",
      addAllIn: "ऑल-इन जोड़ें",
    },
    buttons: { solve: "हल करें", buildTreeOnly: "सिर्फ़ ट्री बनाएँ" },
    validationErrors: {
      topMessage: "कृपया ये समस्याएँ ठीक करें:",
      startingPot: "शुरुआती पॉट – 0 से बड़ा होना चाहिए।",
      effectiveStack: "प्रभावी स्टैक – 0 से बड़ा होना चाहिए।",
      chipLimit:
        "शुरुआती पॉट और सबसे छोटा स्टैक – शुरुआती पॉट और सबसे छोटे स्टैक का दोगुना मिलाकर {{chipLimit}} चिप से अधिक नहीं होना चाहिए।",
      rake: "रेक – 0 और 100 के बीच होना चाहिए। 0 रेक बंद करता है।",
      rakeCap: "रेक सीमा – 0 या उससे बड़ी होनी चाहिए। 0 रेक सीमा बंद करता है।",
      rakeCapLimit: "रेक सीमा – {{chipLimit}} चिप से अधिक नहीं होनी चाहिए।",
      allInThreshold: "ऑल-इन सीमा – 0 या उससे बड़ी होनी चाहिए। 0 ऑल-इन सीमा बंद करता है।",
      mergingThreshold: "मर्जिंग सीमा – 0 या उससे बड़ी होनी चाहिए। 0 मर्जिंग सीमा बंद करता है।",
      maxNumberOfActions: "प्रति राउंड अधिकतम चालें – 0 या उससे बड़ी होनी चाहिए।",
      targetExploitability: "एक्सप्लॉइटेबिलिटी – 0 या उससे बड़ी होनी चाहिए। 0 पर रोकने तक ट्रेनिंग चलती है।",
      wholeNumber: {
        startingPot: "शुरुआती पॉट – पूर्ण संख्या होनी चाहिए।",
        effectiveStack: "प्रभावी स्टैक – पूर्ण संख्या होनी चाहिए।",
        rakeCap: "रेक सीमा – पूर्ण संख्या होनी चाहिए।",
        maxNumberOfActions: "प्रति राउंड अधिकतम चालें – पूर्ण संख्या होनी चाहिए।",
      },
      number: {
        rake: "रेक – संख्या होनी चाहिए।",
        allInThreshold: "ऑल-इन सीमा – संख्या होनी चाहिए।",
        mergingThreshold: "मर्जिंग सीमा – संख्या होनी चाहिए।",
        targetExploitability: "एक्सप्लॉइटेबिलिटी – संख्या होनी चाहिए।",
      },
      tooLarge: {
        maxNumberOfActions: "प्रति राउंड अधिकतम चालें – संख्या बहुत बड़ी है।",
        allInThreshold: "ऑल-इन सीमा – संख्या बहुत बड़ी है।",
        mergingThreshold: "मर्जिंग सीमा – संख्या बहुत बड़ी है।",
        targetExploitability: "एक्सप्लॉइटेबिलिटी – संख्या बहुत बड़ी है।",
      },
      board: "बोर्ड – बोर्ड के लिए कम से कम 3 पत्ते चुनें।",
      rangesNeverMeet: "रेंज – दोनों रेंज में ऐसे कोई हाथ नहीं हैं जो इस बोर्ड पर आमने-सामने हो सकें।",
      oop: player("पोज़िशन से बाहर"),
      ip: player("पोज़िशन में"),
    },
  },
  rangeSelector: { weight: "भार" },
  equityChart: { weak: "कमज़ोर", strong: "मज़बूत" },
  madeHands: {
    madeHands: {
      highCard: "हाई कार्ड",
      aceHigh: "ऐस हाई",
      pair: "पेयर",
      underPair: "अंडर पेयर",
      bottomPair: "बॉटम पेयर",
      middlePair: "मिडल पेयर",
      topPair: "टॉप पेयर",
      overPair: "ओवर पेयर",
      twoPair: "टू पेयर",
      topTwoPair: "टॉप टू पेयर",
      threeOfAKind: "ट्रिप्स",
      set: "सेट",
      straight: "स्ट्रेट",
      bottomStraight: "बॉटम स्ट्रेट",
      middleStraight: "मिडल स्ट्रेट",
      nutStraight: "नट स्ट्रेट",
      flush: "फ्लश",
      nutFlush: "नट फ्लश",
      fullHouse: "फुल हाउस",
      fourOfAKind: "क्वाड्स",
      straightFlush: "स्ट्रेट फ्लश",
      royalFlush: "रॉयल फ्लश",
    },
    drawsAndCombos: {
      flopOesd: "फ्लॉप OESD ड्रॉ",
      turnOesd: "टर्न OESD ड्रॉ",
      flopGutShot: "फ्लॉप गटशॉट",
      turnGutShot: "टर्न गटशॉट",
      flopDoubleGutShot: "फ्लॉप डबल गटशॉट",
      turnDoubleGutShot: "टर्न डबल गटशॉट",
      flopFlushDraw: "फ्लॉप फ्लश ड्रॉ",
      turnFlushDraw: "टर्न फ्लश ड्रॉ",
      ppFlopStraightDraw: "PP + फ्लॉप स्ट्रेट ड्रॉ",
      ppTurnStraightDraw: "PP + टर्न स्ट्रेट ड्रॉ",
      ppFlopFlushDraw: "PP + फ्लॉप फ्लश ड्रॉ",
      ppTurnFlushDraw: "PP + टर्न फ्लश ड्रॉ",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "ट्री बनाने में त्रुटि",
      description: `ट्री बनाते समय एक त्रुटि हुई।\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "आकार अनुमान में त्रुटि",
      description: `ट्री का आकार अनुमानित करते समय एक त्रुटि हुई।\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "हाथ लाने में त्रुटि",
      description: `चुने गए नोड के हाथ लाते समय एक त्रुटि हुई।\n\nकृपया फिर से कोशिश करें।\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "चालें लाने में त्रुटि",
      description: `खिलाड़ी की अगली चाल लाते समय एक त्रुटि हुई।\n\nकृपया फिर से कोशिश करें।\n\n${support}`,
    },
    solvingError: {
      title: "हल करने में त्रुटि",
      description: `मौजूदा सिमुलेशन हल करते समय एक त्रुटि हुई।\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "मेमोरी खत्म",
      description:
        "उपलब्ध मेमोरी खत्म हो गई है और Keldor आगे नहीं बढ़ सकता।\n\n" +
        "Keldor को ज़्यादा से ज़्यादा मेमोरी देने के लिए बैकग्राउंड में चल रहे बाकी सभी ऐप बंद करें। अगर फिर भी मेमोरी कम पड़े, तो गेम ट्री को सरल बनाने के लिए सेटअप मेन्यू से कुछ बेटिंग विकल्प हटाएँ। आम तौर पर टर्न और रिवर के विकल्प ट्री को सबसे ज़्यादा बढ़ाते हैं; ट्री के कुछ हिस्सों को अपने आप सरल बनाने के लिए आप ऑल-इन सीमा और बेटिंग सीमा भी बढ़ा सकते हैं। ज़्यादा जानकारी के लिए हमारी वेबसाइट {{website}} पर दस्तावेज़ देखें।\n\n" +
        'यह पक्का करने के लिए कि आपका गेम ट्री बहुत बड़ा नहीं है और सिस्टम मेमोरी काफ़ी है, सेटअप मेन्यू के ऊपर "मेमोरी उपयोग" बटन पर क्लिक करें।',
    },
    limitedMemoryWarning: {
      title: "सिस्टम मेमोरी का 80% से ज़्यादा इस्तेमाल हो रहा है।",
      description:
        "यह गेम ट्री उपलब्ध सिस्टम मेमोरी का 80% से ज़्यादा इस्तेमाल करता है।\n\n" +
        "इससे Keldor या आपका सिस्टम अस्थिर होकर क्रैश हो सकता है। आप फिर भी इस ट्री को हल कर सकते हैं, लेकिन इसे सरल बनाना बेहतर है।\n\n" +
        "सिमुलेशन शुरू करने के लिए हल करें पर क्लिक करें।",
    },
  },
  dialogButtons: { ok: "ठीक है", yes: "हाँ", no: "नहीं" },
  updater: {
    updateRequest: "Keldor का एक अपडेट उपलब्ध है! क्या आप अभी अपडेट करना चाहेंगे?",
    error: "अपडेट विफल रहा। अगर ऐसा होता रहे तो कृपया सपोर्ट से संपर्क करें।",
  },
  language: { auto: "स्वचालित", ...languageNames },
};

export default hi;
