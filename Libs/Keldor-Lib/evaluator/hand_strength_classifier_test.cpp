#include "keldor/evaluator/hand_strength_classifier.h"

#include <gtest/gtest.h>

#include <vector>

#include "evaluator_test_support.h"

namespace Keldor {
namespace {

using test::card;
using test::expectThrowWithMessage;
using testing::board;
using testing::hand;
using testing::tables;

std::int32_t rankValueOf(const HoleCards& cards, const Board& cardsOnBoard) {
  const std::int32_t* ranks = tables().handRanks();
  std::int32_t p = ranks[TwoPlusTwoAdapter::EMPTY_SET_STATE + cards[0]];
  p = ranks[p + cards[1]];
  int dealt = 2;
  for (const CardValue c : cardsOnBoard) {
    if (c >= 1 && c <= 52) {
      p = ranks[p + c];
      ++dealt;
    }
  }
  return dealt == 7 ? p : ranks[p];
}

// Codes the node query would get: the hand's own value in both places.
std::vector<std::uint8_t> codesOf(const HoleCards& cards, const Board& cardsOnBoard) {
  const std::int32_t value = rankValueOf(cards, cardsOnBoard);
  const HandClassification c = classifyHandStrength(
      tables(), value >> 12, value & 0xFFF, value >> 12, value & 0xFFF, cards, cardsOnBoard);
  return {c.codes.begin(), c.codes.begin() + c.codeCount};
}

using Codes = std::vector<std::uint8_t>;

TEST(HandStrengthClassifier, MadeHandsAndTheirRefinements) {
  struct Case {
    HoleCards hand;
    Board board;
    Codes codes;
  };
  const std::vector<Case> cases{
      {hand("Ah", "Kh"), board({"Ks", "7d", "2c"}), {PAIR, TOP_PAIR}},
      {hand("8h", "8c"), board({"Ks", "7d", "2c"}), {PAIR, MIDDLE_PAIR}},
      {hand("Ah", "Ac"), board({"Ks", "7d", "2c"}), {PAIR, OVER_PAIR}},
      {hand("Qh", "2d"), board({"Ks", "7d", "2c"}), {PAIR, BOTTOM_PAIR}},
      {hand("5h", "5c"), board({"Ks", "7d", "6c"}), {PAIR, UNDER_PAIR}},
      {hand("Ah", "Qd"), board({"Ks", "Kd", "6c"}), {PAIR, TOP_PAIR}},
      {hand("Ah", "Qd"), board({"9s", "6d", "6c"}), {PAIR, BOTTOM_PAIR}},
      {hand("Ah", "2h"), board({"Kh", "Qh", "9h"}), {FLUSH, NUT_FLUSH}},
      {hand("Jh", "2h"), board({"Kh", "Qh", "9h"}), {FLUSH}},
      {hand("Th", "Jd"), board({"7s", "8d", "9c"}), {STRAIGHT, NUT_STRAIGHT}},
      {hand("5h", "6d"), board({"7s", "8d", "9c"}), {STRAIGHT, BOTTOM_STRAIGHT}},
      {hand("Ah", "Kh"), board({"Qh", "Jh", "Th"}), {ROYAL_FLUSH}},
      {hand("9h", "8h"), board({"7h", "6h", "5h"}), {STRAIGHT_FLUSH}},
      {hand("Kd", "Kc"), board({"Ks", "7d", "7c"}), {FULL_HOUSE}},
      {hand("7h", "7s"), board({"Ks", "7d", "7c"}), {FOUR_OF_A_KIND}},
      {hand("Kd", "Kc"), board({"Ks", "7d", "2c"}), {THREE_OF_A_KIND, SET}},
      {hand("Kd", "4c"), board({"Ks", "Kh", "2c"}), {THREE_OF_A_KIND}},
      {hand("Kd", "7c"), board({"Ks", "7d", "2c"}), {TWO_PAIR, TOP_TWO_PAIR}},
      {hand("Kd", "2d"), board({"Ks", "7d", "2c"}), {TWO_PAIR}},
      {hand("Ah", "Qd"), board({"Ks", "Kd", "Qc"}), {TWO_PAIR, TOP_TWO_PAIR}},
      {hand("Ah", "4d"), board({"Ks", "Jd", "7c", "6h", "2s"}), {HIGH_CARD, ACE_HIGH}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codesOf(c.hand, c.board), c.codes)
        << int{c.hand[0]} << "," << int{c.hand[1]} << " on " << int{c.board[0]};
  }
}

TEST(HandStrengthClassifier, DrawsOnTheFlopAndTurn) {
  struct Case {
    HoleCards hand;
    Board board;
    Codes codes;
  };
  const std::vector<Case> cases{
      // Only the five completes a straight: a gutshot on flop and turn.
      {hand("Ac", "2d"), board({"Ks", "4h", "3c"}), {HIGH_CARD, ACE_HIGH, FLOP_GUT_SHOT}},
      {hand("Ac", "2d"),
       board({"Ks", "4h", "3c", "9d"}),
       {HIGH_CARD, ACE_HIGH, FLOP_GUT_SHOT, TURN_GUT_SHOT}},
      {hand("8h", "7h"),
       board({"6h", "5c", "2h", "Kd"}),
       {HIGH_CARD, FLOP_FLUSH_DRAW, TURN_FLUSH_DRAW, FLOP_OESD, TURN_OESD}},
      {hand("9c", "7d"), board({"5s", "6h", "Kc"}), {HIGH_CARD, FLOP_GUT_SHOT}},
      {hand("9c", "3d"), board({"5s", "6h", "7c"}), {HIGH_CARD, FLOP_DOUBLE_GUT_SHOT}},
      // A pocket pair adds its own straight and flush draw codes.
      {hand("6h", "6d"),
       board({"7h", "8h", "9c"}),
       {PAIR, UNDER_PAIR, FLOP_OESD, PP_FLOP_STRAIGHT_DRAW}},
      {hand("6h", "6d"),
       board({"7h", "8h", "9h"}),
       {PAIR, UNDER_PAIR, FLOP_FLUSH_DRAW, FLOP_OESD, PP_FLOP_STRAIGHT_DRAW, PP_FLOP_FLUSH_DRAW}},
      // The first ace of the board on the turn still counts for the turn draws.
      {hand("Kd", "Qd"), board({"Jc", "4s", "2h", "Ah"}), {HIGH_CARD, TURN_GUT_SHOT}},
      // A made straight drops the straight draws.
      {hand("Th", "Jd"), board({"7s", "8d", "9c", "2h"}), {STRAIGHT, NUT_STRAIGHT}},
      // The river never counts for draws.
      {hand("Ac", "2d"),
       board({"Ks", "4h", "3c", "9d", "Qs"}),
       {HIGH_CARD, ACE_HIGH, FLOP_GUT_SHOT, TURN_GUT_SHOT}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codesOf(c.hand, c.board), c.codes)
        << int{c.hand[0]} << "," << int{c.hand[1]} << " on " << int{c.board[0]};
  }
}

TEST(HandStrengthClassifier, RefinementRules) {
  // The nut rank is looked for among the first three hearts of the board only:
  // with the queen of hearts arriving fourth, the jack is not taken as the nut.
  EXPECT_TRUE(isNutFlush(hand("Qh", "2c"), board({"Ah", "Kh", "Jh", "Qs", "9h"})));
  EXPECT_FALSE(isNutFlush(hand("Jh", "2c"), board({"Ah", "Kh", "5h", "Qh"})));
  // Without three of a suit on the board the flush suit is clubs.
  EXPECT_TRUE(isNutFlush(hand("Ac", "2d"), board({"Ah", "Kd", "5s"})));
  expectThrowWithMessage<std::invalid_argument>(
      [] {
        isNutFlush({card("Ah"), NUM_OF_CARDS}, board({"Kh", "Qh", "9h"}));
      },
      "cardValue cannot be NUM_OF_CARDS.");
  EXPECT_EQ(pairType(hand("Ad", "Qc"), board({"Ks", "7d", "7c", "2s"})), MIDDLE_PAIR);
  EXPECT_TRUE(isTopTwoPair(hand("Ad", "Qc"), board({"Ks", "Kd", "Qc"})));
  EXPECT_FALSE(isTopTwoPair(hand("Kd", "7c"), board({"Ks", "Qd", "7d"})));
}

TEST(HandStrengthClassifier, BoardPlaysFlagsCodesOfTheBoardsOwnBestFive) {
  const Board river = board({"Ah", "Kd", "Qs", "Jh", "Tc"});
  const HoleCards hand1 = hand("2c", "3d");
  const std::int32_t value = rankValueOf(hand1, river);
  const HandClassification playsBoard = classifyHandStrength(
      tables(), value >> 12, value & 0xFFF, value >> 12, value & 0xFFF, hand1, river);
  // The board's straight, and the gutshot the turn had left.
  const Codes codes(playsBoard.codes.begin(), playsBoard.codes.begin() + playsBoard.codeCount);
  EXPECT_EQ(codes, (Codes{STRAIGHT, NUT_STRAIGHT, TURN_GUT_SHOT}));
  EXPECT_EQ(playsBoard.boardPlays[0] + playsBoard.boardPlays[1] + playsBoard.boardPlays[2], 3);
  const HandClassification better =
      classifyHandStrength(tables(), value >> 12, value & 0xFFF, 1, 1, hand1, river);
  EXPECT_EQ(better.boardPlays[0], 0);
}

TEST(HandStrengthClassifier, Errors) {
  const Board flop = board({"Ks", "7d", "2c"});
  const std::string sameCards = "The two cards of hand cannot be the same.";
  for (const HoleCards& bad : {hand("Ah", "Ah"), HoleCards{NUM_OF_CARDS, card("Ah")},
                               HoleCards{card("Ah"), NUM_OF_CARDS}}) {
    expectThrowWithMessage<std::invalid_argument>(
        [&] { classifyHandStrength(tables(), 2, 1, 2, 1, bad, flop); }, sameCards);
  }
  expectThrowWithMessage<std::runtime_error>(
      [&] { classifyHandStrength(tables(), 0, 1, 0, 1, hand("Ah", "Kd"), flop); },
      "Category doesn't match any hank ranks.");
  // A straight category on cards that make none cannot be graded.
  expectThrowWithMessage<std::runtime_error>(
      [&] {
        classifyHandStrength(tables(), 5, 1, 5, 1, hand("Ah", "Kd"), board({"7s", "8d", "9c"}));
      },
      "Straight type lookup has encountered an error.");
  expectThrowWithMessage<std::invalid_argument>(
      [&] {
        classifyHandStrength(tables(), 1, 1, 1, 1, hand("Ah", "Kd"), board({"Ks", "7d"}));
      },
      "cardValue cannot be NUM_OF_CARDS.");
}

TEST(HandStrengthClassifier, ShowdownOfUpToTenHands) {
  const Board river = board({"Ah", "Kd", "7s", "7h", "2c"});
  const auto packed = [](const char* first, const char* second) {
    return static_cast<std::uint16_t>(card(first) | card(second) << 8);
  };
  std::array<std::uint16_t, MAX_SHOWDOWN_HANDS> hands{};
  hands[0] = packed("Qc", "Jc");  // the board's sevens with a better third kicker
  hands[2] = packed("Ac", "3d");  // aces up
  hands[3] = packed("As", "4d");  // aces up, the same five cards' class
  hands[4] = packed("Ah", "5d");  // a board card: skipped
  hands[5] = packed("Kc", "Kc");  // two equal cards: skipped
  hands[6] = static_cast<std::uint16_t>(NUM_OF_CARDS | card("2d") << 8);
  const HandStrengthsResult result = tables().handStrengthsOnBoard(hands, river, true);
  EXPECT_EQ(result.winnerCount, 2);
  EXPECT_EQ(result.winners[0], 2);
  EXPECT_EQ(result.winners[1], 3);
  EXPECT_EQ(result.classifications[2].codeCount, 1);  // aces and sevens: not the top two
  EXPECT_EQ(result.classifications[2].codes[0], TWO_PAIR);
  EXPECT_EQ(result.classifications[0].boardPlays[0], 0);  // the queen kicker beats the board's
  EXPECT_EQ(result.classifications[4].codeCount, 0);

  const HandStrengthsResult unclassified = tables().handStrengthsOnBoard(hands, river, false);
  EXPECT_EQ(unclassified.winnerCount, 2);
  EXPECT_EQ(unclassified.classifications[2].codeCount, 0);

  for (const Board& bad :
       {board({"Ah", "Kd", "7s", "7h"}), board({"Ah", "Kd", "7s", "7h", "Ah"})}) {
    expectThrowWithMessage<std::invalid_argument>(
        [&] { tables().handStrengthsOnBoard(hands, bad, false); },
        "board must contain 5 valid CardValue's.");
  }
}

}  // namespace
}  // namespace Keldor
