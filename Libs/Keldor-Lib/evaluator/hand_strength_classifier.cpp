/*
 * Turns two hole cards and a board into a list of strength codes. classifyHandStrength rejects bad
 * hole cards and adds the made-hand codes for the hand's category. It then adds draw codes, each
 * flagged when the hand's value equals the board's. Draws come from walking the adapter's rank
 * table through hole cards, flop and any turn, while it tracks rank presence and suit counts.
 * pairType, isNutFlush and isTopTwoPair refine the pair, flush and two-pair codes from the board
 * ranks.
 */
#include "keldor/evaluator/hand_strength_classifier.h"

#include <algorithm>
#include <stdexcept>

#include "keldor/evaluator/hand_rank_value.h"

namespace Keldor {

namespace {

// Ranks run up to the ace at 13; index 0 of a presence array stands for the ace played low.
constexpr int ACE = 13;
constexpr int FLOP_CARDS = 3;
constexpr std::size_t TURN_SLOT = 3;
constexpr std::int32_t FLUSH_CATEGORY = 6;
constexpr std::int32_t STRAIGHT_CATEGORY = 5;

// Marking the ace at 0 as well lets the straight lookups treat A-2-3-4-5 as a run.
void markRank(RankPresence& presence, int rank) {
  presence[rank] = 1;
  if (rank == ACE) {
    presence[0] = 1;
  }
}

RankPresence boardPresence(const Board& board) {
  RankPresence presence{};
  for (const CardValue card : board) {
    if (isCard(card)) {
      markRank(presence, getRank(card));
    }
  }
  return presence;
}

// Appends codes, flagging each one that was added while the hand only plays
// the board.
class CodeList {
 public:
  // The flag is fixed at construction, so every code in one result carries the same board-plays
  // value.
  explicit CodeList(bool boardPlays) : boardPlays_(boardPlays) {}

  void add(std::uint8_t code) {
    result_.codes[result_.codeCount] = code;
    result_.boardPlays[result_.codeCount] = boardPlays_ ? 1 : 0;
    ++result_.codeCount;
  }

  const HandClassification& result() const { return result_; }

 private:
  HandClassification result_;
  bool boardPlays_;
};

void addMadeHandCodes(CodeList& codes, const TwoPlusTwoAdapter& evaluator,
                      std::int32_t handCategory, std::int32_t handIndex, const HoleCards& hand,
                      const Board& board) {
  switch (handCategory) {
    case STRAIGHT_FLUSH_CATEGORY:
      // Rank values number straight flushes 1 (five-high) to 10 (ace-high), so an index above 9 is
      // the royal flush.
      codes.add(handIndex <= 9 ? STRAIGHT_FLUSH : ROYAL_FLUSH);
      return;
    case 8:
      codes.add(FOUR_OF_A_KIND);
      return;
    case 7:
      codes.add(FULL_HOUSE);
      return;
    case FLUSH_CATEGORY:
      codes.add(FLUSH);
      if (isNutFlush(hand, board)) {
        codes.add(NUT_FLUSH);
      }
      return;
    case STRAIGHT_CATEGORY: {
      codes.add(STRAIGHT);
      // The straight type depends on the board ranks and both hole cards. Any value other than the
      // three straight codes is treated as a table error.
      const std::uint8_t type =
          evaluator.straightTables().straightType(boardPresence(board), hand[0], hand[1]);
      if (type != NUT_STRAIGHT && type != MIDDLE_STRAIGHT && type != BOTTOM_STRAIGHT) {
        throw std::runtime_error("Straight type lookup has encountered an error.");
      }
      codes.add(type);
      return;
    }
    case 4:
      codes.add(THREE_OF_A_KIND);
      // Three of a kind counts as a set only when the hole cards pair each other.
      if (getRank(hand[0]) == getRank(hand[1])) {
        codes.add(SET);
      }
      return;
    case 3:
      codes.add(TWO_PAIR);
      if (isTopTwoPair(hand, board)) {
        codes.add(TOP_TWO_PAIR);
      }
      return;
    case 2:
      codes.add(PAIR);
      codes.add(pairType(hand, board));
      return;
    case HIGH_CARD_CATEGORY:
      codes.add(HIGH_CARD);
      if (getRank(hand[0]) == ACE || getRank(hand[1]) == ACE) {
        codes.add(ACE_HIGH);
      }
      return;
    default:
      throw std::runtime_error("Category doesn't match any hank ranks.");
  }
}

// What the flop draws and the turn draws are judged on.
struct DrawInputs {
  StraightDrawType flopStraight = NO_STRAIGHT_DRAW;
  StraightDrawType turnStraight = NO_STRAIGHT_DRAW;
  bool flopFlush = false;  // exactly four of a suit among hole cards and flop
  bool turnFlush = false;  // the same with the turn
  std::int32_t flopCategory = 0;
  std::int32_t turnCategory = 0;
  bool hasTurn = false;
};

bool someSuitHasFour(const std::array<int, 5>& suitCounts) {
  return std::find(suitCounts.begin(), suitCounts.end(), 4) != suitCounts.end();
}

DrawInputs drawInputs(const TwoPlusTwoAdapter& evaluator, const HoleCards& hand,
                      const Board& board) {
  // state starts at the table's empty state and each card indexes ranks[state + card]. After the
  // hole cards and flop, ranks[state] holds the value whose category is read.
  DrawInputs inputs;
  RankPresence presence{};
  std::array<int, 5> suitCounts{};
  const std::int32_t* const ranks = evaluator.handRanks();
  std::int32_t state = TwoPlusTwoAdapter::EMPTY_SET_STATE;
  const auto addCard = [&](CardValue card) {
    markRank(presence, getRank(card));
    ++suitCounts[getSuit(card)];
    state = ranks[state + card];
  };
  addCard(hand[0]);
  addCard(hand[1]);
  for (int slot = 0; slot < FLOP_CARDS; ++slot) {
    // Any other missing or unknown flop card would also walk outside the rank table.
    if (!isCard(board[slot])) {
      throw std::invalid_argument("cardValue cannot be NUM_OF_CARDS.");
    }
    addCard(board[slot]);
  }
  const StraightTables& straights = evaluator.straightTables();
  inputs.flopStraight = straights.straightDrawType(presence);
  // someSuitHasFour wants exactly four, so five of a suit is not a flush draw; the category test
  // rules that out as well.
  inputs.flopFlush = someSuitHasFour(suitCounts);
  inputs.flopCategory = rankValueCategory(ranks[state]);
  // Board slot 3 is the turn; the river slot is not read here.
  inputs.hasTurn = isCard(board[TURN_SLOT]);
  if (inputs.hasTurn) {
    addCard(board[TURN_SLOT]);
    inputs.turnStraight = straights.straightDrawType(presence);
    inputs.turnFlush = someSuitHasFour(suitCounts);
    inputs.turnCategory = rankValueCategory(ranks[state]);
  }
  return inputs;
}

void addDrawCodes(CodeList& codes, const DrawInputs& in, bool pocketPair) {
  // Without a turn every turn test fails.
  const auto flop = [&](bool condition, std::int32_t below) {
    return condition && in.flopCategory < below;
  };
  const auto turn = [&](bool condition, std::int32_t below) {
    return in.hasTurn && condition && in.turnCategory < below;
  };
  const auto addIf = [&](bool condition, MadeHandCode code) {
    if (condition) {
      codes.add(code);
    }
  };
  // Codes are appended in a fixed order: flush draws, then open-ended, gutshot and double gutshot,
  // each flop before turn.
  addIf(flop(in.flopFlush, FLUSH_CATEGORY), FLOP_FLUSH_DRAW);
  addIf(turn(in.turnFlush, FLUSH_CATEGORY), TURN_FLUSH_DRAW);
  addIf(flop(in.flopStraight == OPEN_ENDED, STRAIGHT_CATEGORY), FLOP_OESD);
  addIf(turn(in.turnStraight == OPEN_ENDED, STRAIGHT_CATEGORY), TURN_OESD);
  addIf(flop(in.flopStraight == GUTSHOT, STRAIGHT_CATEGORY), FLOP_GUT_SHOT);
  addIf(turn(in.turnStraight == GUTSHOT, STRAIGHT_CATEGORY), TURN_GUT_SHOT);
  addIf(flop(in.flopStraight == DOUBLE_GUTSHOT, STRAIGHT_CATEGORY), FLOP_DOUBLE_GUT_SHOT);
  addIf(turn(in.turnStraight == DOUBLE_GUTSHOT, STRAIGHT_CATEGORY), TURN_DOUBLE_GUT_SHOT);
  // A pocket pair repeats its draws as PP codes, and any straight draw type counts.
  if (pocketPair) {
    addIf(flop(in.flopStraight != NO_STRAIGHT_DRAW, STRAIGHT_CATEGORY), PP_FLOP_STRAIGHT_DRAW);
    addIf(turn(in.turnStraight != NO_STRAIGHT_DRAW, STRAIGHT_CATEGORY), PP_TURN_STRAIGHT_DRAW);
    addIf(flop(in.flopFlush, FLUSH_CATEGORY), PP_FLOP_FLUSH_DRAW);
    addIf(turn(in.turnFlush, FLUSH_CATEGORY), PP_TURN_FLUSH_DRAW);
  }
}

}  // namespace

HandClassification classifyHandStrength(const TwoPlusTwoAdapter& evaluator,
                                        std::int32_t handCategory, std::int32_t handIndex,
                                        std::int32_t boardCategory, std::int32_t boardIndex,
                                        const HoleCards& hand, const Board& board) {
  // Anything but two different real cards would also walk outside the rank table.
  if (hand[0] == hand[1] || !isCard(hand[0]) || !isCard(hand[1])) {
    throw std::invalid_argument("The two cards of hand cannot be the same.");
  }
  CodeList codes(handCategory == boardCategory && handIndex == boardIndex);
  addMadeHandCodes(codes, evaluator, handCategory, handIndex, hand, board);
  addDrawCodes(codes, drawInputs(evaluator, hand, board), getRank(hand[0]) == getRank(hand[1]));
  return codes.result();
}

MadeHandCode pairType(const HoleCards& hand, const Board& board) {
  // top starts below every rank and bottom above, so any real board card sets both. On an empty
  // board a pocket pair is an over pair.
  int top = 0;
  int bottom = ACE + 1;
  int boardPair = 0;
  std::array<int, ACE + 1> seen{};
  for (const CardValue card : board) {
    if (!isCard(card)) {
      continue;
    }
    const int rank = getRank(card);
    top = std::max(top, rank);
    bottom = std::min(bottom, rank);
    if (++seen[rank] == 2) {
      boardPair = rank;
    }
  }
  const int first = getRank(hand[0]);
  const int second = getRank(hand[1]);
  if (first == second && first > top) {
    return OVER_PAIR;
  }
  if (first == second && first < bottom) {
    return UNDER_PAIR;
  }
  // A board pair at the top rank also gives TOP_PAIR, e.g. board K K 5 with hand A Q.
  if (first == top || second == top || boardPair == top) {
    return TOP_PAIR;
  }
  if (first == bottom || second == bottom || boardPair == bottom) {
    return BOTTOM_PAIR;
  }
  // Reached when the pair is neither at the top nor the bottom board rank, e.g. board 9 7 2 with a
  // 7 in hand.
  return MIDDLE_PAIR;
}

bool isNutFlush(const HoleCards& hand, const Board& board) {
  std::array<int, 5> suitCounts{};
  std::array<std::array<bool, ACE + 1>, 5> recorded{};
  // flushSuit is the first suit to reach three board cards, and the scan stops there; it stays 1
  // when no suit does.
  int flushSuit = 1;
  for (const CardValue card : board) {
    if (!isCard(card)) {
      continue;
    }
    const int suit = getSuit(card);
    recorded[suit][getRank(card)] = true;
    if (++suitCounts[suit] == 3) {
      flushSuit = suit;
      break;
    }
  }
  int nutRank = 1;
  // nutRank is the highest rank of that suit not recorded, e.g. Ah Kh 5h on the board gives the
  // queen, 12.
  for (int rank = ACE; rank >= 1; --rank) {
    if (!recorded[flushSuit][rank]) {
      nutRank = rank;
      break;
    }
  }
  const bool firstIsNut = getSuit(hand[0]) == flushSuit && getRank(hand[0]) == nutRank;
  const bool secondIsNut = getSuit(hand[1]) == flushSuit && getRank(hand[1]) == nutRank;
  return firstIsNut || secondIsNut;
}

bool isTopTwoPair(const HoleCards& hand, const Board& board) {
  std::array<int, ACE + 1> counts{};
  for (const CardValue card : board) {
    if (isCard(card)) {
      ++counts[getRank(card)];
    }
  }
  int highest = 0;
  int second = 0;
  for (int rank = ACE; rank >= 1; --rank) {
    // highest and second are the two highest distinct board ranks; a board with one distinct rank
    // leaves second at 0.
    if (counts[rank] == 0) {
      continue;
    }
    if (highest == 0) {
      highest = rank;
    } else {
      second = rank;
      break;
    }
  }
  // A rank is covered when the board pairs it or a hole card matches it, and 0 never is, so fewer
  // than two board ranks gives false. On board Q 9 4, hand Q 9 is true and Q 4 false.
  const auto covered = [&](int rank) {
    return rank != 0 && (counts[rank] >= 2 || getRank(hand[0]) == rank || getRank(hand[1]) == rank);
  };
  return covered(highest) && covered(second);
}

}  // namespace Keldor
