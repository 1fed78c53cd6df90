import { languageNames } from "../names";
import type { Translation } from "../translation";

const street = (position: string, name: string) => ({
  bets: `${position} – ${name} bahisleri – 0'dan büyük en az 1 geçerli bahis gerekir.`,
  betSizes: `${position} – ${name} bahisleri – Her bahis 0 veya daha büyük bir tam sayı olmalıdır.`,
  betsLimit: `${position} – ${name} bahisleri – Her bahis en fazla potun %{{sizeLimit}} kadarı olabilir.`,
  raises: `${position} – ${name} artırmaları – 0'dan büyük en az 1 geçerli artırma gerekir.`,
  raiseSizes: `${position} – ${name} artırmaları – Her artırma 0 veya daha büyük bir tam sayı olmalıdır.`,
  raisesLimit: `${position} – ${name} artırmaları – Her artırma en fazla potun %{{sizeLimit}} kadarı olabilir.`,
  allIn: `${position} – ${name} all-in – Geçerli olmalıdır.`,
});
const player = (position: string, lower: string) => ({
  blockedRanges: {
    unblocked: `${position} – Aralık – Board ${lower} aralığınızı engelliyor, en az bir serbest eliniz olmalı.`,
    range: `${position} – Aralık – Aralığınızda en az bir el olmalıdır.`,
  },
  flop: street(position, "Flop"),
  turn: street(position, "Turn"),
  river: street(position, "River"),
});
const support =
  "Sorun devam ederse lütfen destek ekibiyle iletişime geçin veya {{supportEmail}} adresine yazın";
const checkParameters =
  "Girdiğiniz tüm başlangıç parametrelerinin geçerli olduğundan emin olup tekrar deneyin.";

const tr: Translation = {
  common: {
    outOfPosition: "Pozisyon dışı",
    inPosition: "Pozisyonda",
    oop: "OOP",
    ip: "IP",
    combos: "Kombolar",
    expectedValue: "EV",
    equity: "EQ",
    equityRealization: "EQR",
    hand: "El",
    strategy: "Strateji",
    frequency: "Frek.",
    solve: "Çöz",
    stop: "Durdur",
    stopping: "Durduruluyor",
  },
  formatDuration: {
    hoursMinutes: "{{hours}}:{{minutes}} sa",
    minutesSeconds: "{{minutes}}:{{seconds}} dk",
    seconds_one: "{{count}} sn",
    seconds_other: "{{count}} sn",
  },
  panelControls: {
    mainPanel: {
      dropdown: {
        strategyEV: "Strateji + EV",
        strategyEQ: "Strateji + EQ",
        strategyEQR: "Strateji + EQR",
        range: "Aralık",
      },
      hands: "Eller",
      equities: "Equity'ler",
      ranges: "Aralıklar",
      reset: "Sıfırla",
    },
    pocketHands: { squares: "Kareler", handsTable: "El tablosu" },
    madeHands: { madeHands: "Hazır eller", drawsAndCombos: "Draw'lar ve kombolar" },
    lowerPanel: { pocketHands: "Başlangıç elleri", madeHands: "Hazır eller", actions: "Hamleler" },
  },
  buttons: { clear: "Temizle", continue: "Devam" },
  rounds: { flop: "Flop", turn: "Turn", river: "River" },
  actions: {
    fold: "Pas",
    check: "Check",
    call: "Gör",
    bet: "Bahis",
    raise: "Artır",
    allIn: "All-in",
  },
  menuBar: { help: "Yardım" },
  playerActionsNode: { toAct: "Sıra" },
  chanceSelector: { select: "{{street}} seç" },
  gameInfo: {
    elapsed: "Geçen",
    timeLeft: "Kalan süre",
    // May break at its hyphenation point beside a long figure.
    exploitability: "Sömürüle\u00ADbilirlik",
    ofPot: "pot",
    new: "Yeni",
  },
  setUpMenu: {
    title: "Oyun kurulumu",
    description: "Simülasyonunuzu yapılandırın.",
    memoryUsage: { callToAction: "Tıkla! -->", title: "Bellek kullanımı" },
    basicGameSettings: {
      title: "Temel ayarlar",
      startingPot: "Başlangıç potu",
      smallestStack: "En küçük stack",
      rake: "Rake",
      rakeCap: "Rake üst sınırı",
    },
    advancedGameSettings: {
      title: "Gelişmiş ayarlar",
      allInThreshold: "All-in eşiği",
      mergingThreshold: "Birleştirme eşiği",
      maxActions: "Azami hamle",
      targetExploitability: "Hedef sömürülebilirlik",
    },
    boardSettings: { title: "Board ayarları", selectBoard: "Board seç" },
    playerSettings: {
      oopTitle: "Pozisyon dışı oyuncu",
      ipTitle: "Pozisyondaki oyuncu",
      copyOtherBets: "Diğer bahisleri kopyala",
      range: "Aralık",
      selectRange: "Aralık seç",
      flopActions: "Flop hamleleri",
      turnActions: "Turn hamleleri",
      riverActions: "River hamleleri",
      allowedBets: "İzin verilen bahisler",
      allowedRaises: "İzin verilen artırmalar",
      addAllIn: "All-in ekle",
    },
    buttons: { solve: "Çöz", buildTreeOnly: "Yalnızca ağacı kur" },
    validationErrors: {
      topMessage: "Lütfen şu sorunları düzeltin:",
      startingPot: "Başlangıç potu – 0'dan büyük olmalıdır.",
      effectiveStack: "Efektif stack – 0'dan büyük olmalıdır.",
      chipLimit:
        "Başlangıç potu ve en küçük stack – Başlangıç potu ile en küçük stack'in iki katının toplamı {{chipLimit}} fişi aşmamalıdır.",
      rake: "Rake – 0 ile 100 arasında olmalıdır. 0 rake'i kapatır.",
      rakeCap: "Rake üst sınırı – 0 veya daha büyük olmalıdır. 0 üst sınırı kapatır.",
      rakeCapLimit: "Rake üst sınırı – {{chipLimit}} fişi aşmamalıdır.",
      allInThreshold: "All-in eşiği – 0 veya daha büyük olmalıdır. 0 all-in eşiğini kapatır.",
      mergingThreshold:
        "Birleştirme eşiği – 0 veya daha büyük olmalıdır. 0 birleştirme eşiğini kapatır.",
      maxNumberOfActions: "Tur başına azami hamle sayısı – 0 veya daha büyük olmalıdır.",
      targetExploitability:
        "Sömürülebilirlik – 0 veya daha büyük olmalıdır. 0 ile durdurulana kadar eğitilir.",
      wholeNumber: {
        startingPot: "Başlangıç potu – Tam sayı olmalıdır.",
        effectiveStack: "Efektif stack – Tam sayı olmalıdır.",
        rakeCap: "Rake üst sınırı – Tam sayı olmalıdır.",
        maxNumberOfActions: "Tur başına azami hamle sayısı – Tam sayı olmalıdır.",
      },
      number: {
        rake: "Rake – Sayı olmalıdır.",
        allInThreshold: "All-in eşiği – Sayı olmalıdır.",
        mergingThreshold: "Birleştirme eşiği – Sayı olmalıdır.",
        targetExploitability: "Sömürülebilirlik – Sayı olmalıdır.",
      },
      tooLarge: {
        maxNumberOfActions: "Tur başına azami hamle sayısı – Sayı çok büyük.",
        allInThreshold: "All-in eşiği – Sayı çok büyük.",
        mergingThreshold: "Birleştirme eşiği – Sayı çok büyük.",
        targetExploitability: "Sömürülebilirlik – Sayı çok büyük.",
      },
      board: "Board – Board için en az 3 kart seçmelisiniz.",
      rangesNeverMeet: "Aralıklar – İki aralıkta bu board'da karşılaşabilecek el yok.",
      oop: player("Pozisyon dışı", "pozisyon dışı"),
      ip: player("Pozisyonda", "pozisyondaki"),
    },
  },
  rangeSelector: { weight: "Ağırlık" },
  equityChart: { weak: "Zayıf", strong: "Güçlü" },
  madeHands: {
    madeHands: {
      highCard: "Yüksek kart",
      aceHigh: "As yüksek",
      pair: "Per",
      underPair: "Alt per",
      bottomPair: "En düşük per",
      middlePair: "Orta per",
      topPair: "Üst per",
      overPair: "Over per",
      twoPair: "İki per",
      topTwoPair: "En yüksek iki per",
      threeOfAKind: "Üçlü",
      set: "Set",
      straight: "Kent",
      bottomStraight: "Düşük kent",
      middleStraight: "Orta kent",
      nutStraight: "Nut kent",
      flush: "Floş",
      nutFlush: "Nut floş",
      fullHouse: "Ful",
      fourOfAKind: "Kare",
      straightFlush: "Kent floş",
      royalFlush: "Royal floş",
    },
    drawsAndCombos: {
      flopOesd: "Flop açık kent draw",
      turnOesd: "Turn açık kent draw",
      flopGutShot: "Flop gutshot",
      turnGutShot: "Turn gutshot",
      flopDoubleGutShot: "Flop çift gutshot",
      turnDoubleGutShot: "Turn çift gutshot",
      flopFlushDraw: "Flop floş draw",
      turnFlushDraw: "Turn floş draw",
      ppFlopStraightDraw: "PP + flop kent draw",
      ppTurnStraightDraw: "PP + turn kent draw",
      ppFlopFlushDraw: "PP + flop floş draw",
      ppTurnFlushDraw: "PP + turn floş draw",
    },
  },
  errorDialogs: {
    treeBuildError: {
      title: "Ağaç kurma hatası",
      description: `Ağaç kurulurken bir hata oluştu.\n\n${checkParameters}\n\n${support}`,
    },
    treeSizeEstimationError: {
      title: "Boyut tahmini hatası",
      description: `Ağacın boyutu tahmin edilirken bir hata oluştu.\n\n${checkParameters}\n\n${support}`,
    },
    handsRetrievalError: {
      title: "Eller alınamadı",
      description: `Seçilen düğümün elleri alınırken bir hata oluştu.\n\nLütfen tekrar deneyin.\n\n${support}`,
    },
    playerActionsRetrievalError: {
      title: "Hamleler alınamadı",
      description: `Oyuncunun sonraki hamlesi alınırken bir hata oluştu.\n\nLütfen tekrar deneyin.\n\n${support}`,
    },
    solvingError: {
      title: "Çözme hatası",
      description: `Mevcut simülasyon çözülürken bir hata oluştu.\n\n${checkParameters}\n\n${support}`,
    },
    outOfMemoryError: {
      title: "Bellek yetersiz",
      description:
        "Kullanılabilir bellek tükendi ve Keldor devam edemiyor.\n\n" +
        "Keldor'a olabildiğince çok bellek kalması için arka plandaki diğer tüm uygulamaları kapatın. Bellek yine de yetmezse, oyun ağacını sadeleştirmek için kurulum menüsünden bazı bahis seçeneklerini kaldırın. Ağacı en çok büyüten genellikle turn ve river seçenekleridir; ağacın bazı kısımlarını otomatik olarak sadeleştirmek için all-in eşiğini ve bahis eşiğini de yükseltebilirsiniz. Daha fazla bilgi için {{website}} adresindeki belgelere göz atın.\n\n" +
        'Oyun ağacınızın çok büyük olmadığından ve yeterli sistem belleğiniz olduğundan emin olmak için kurulum menüsünün üstündeki "Bellek kullanımı" düğmesine tıklayın.',
    },
    limitedMemoryWarning: {
      title: "Sistem belleğinin %80'inden fazlası kullanılıyor.",
      description:
        "Bu oyun ağacı kullanılabilir sistem belleğinin %80'inden fazlasını kullanıyor.\n\n" +
        "Bu, Keldor'u veya sisteminizi kararsız hale getirip çökmesine yol açabilir. Bu ağacı yine de çözebilirsiniz, ancak sadeleştirmeniz önerilir.\n\n" +
        "Simülasyonu başlatmak için Çöz'e tıklayın.",
    },
  },
  dialogButtons: { ok: "Tamam", yes: "Evet", no: "Hayır" },
  updater: {
    updateRequest: "Keldor için bir güncelleme var! Şimdi güncellemek ister misiniz?",
    error: "Güncelleme başarısız oldu. Sorun sürerse lütfen destek ekibiyle iletişime geçin.",
  },
  language: { auto: "Otomatik", ...languageNames },
};

export default tr;
