/*
 * Checks handRankValue against a reference table of the 7462 five-card classes. It compares the
 * exact value of every class, the best five of random six- and seven-card hands, hand-picked
 * values and hands with suitless cards.
 */
#include "keldor/evaluator/hand_rank_value.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "evaluator_test_support.h"

namespace Keldor {
namespace {

using test::card;
using testing::referenceClasses;

// Shuffling the full deck 1..52 and keeping the first count cards gives distinct cards.
std::vector<CardValue> randomCards(std::mt19937& rng, std::size_t count) {
  std::vector<CardValue> deck(52);
  for (std::size_t i = 0; i < deck.size(); ++i) {
    deck[i] = static_cast<CardValue>(i + 1);
  }
  std::shuffle(deck.begin(), deck.end(), rng);
  deck.resize(count);
  return deck;
}

TEST(HandRankValue, ReferenceOrdersTheStandardClasses) {
  const auto& reference = referenceClasses();
  EXPECT_EQ(reference.values.size(), 7462U);
  std::array<int, 10> perCategory{};
  for (const auto& [key, value] : reference.values) {
    ++perCategory[key.category];
  }
  // Index 0 is unused; categories 1..9 run from high card up to straight flush.
  EXPECT_EQ(perCategory, (std::array<int, 10>{0, 1277, 2860, 858, 858, 10, 1277, 156, 156, 10}));
}

TEST(HandRankValue, EveryFiveCardClassHasItsReferenceValue) {
  const auto& reference = referenceClasses();
  for (const auto& [key, cards] : reference.examples) {
    ASSERT_EQ(handRankValue(cards), reference.values.at(key))
        << "category " << key.category << " led by rank " << key.tieBreak[0];
  }
}

TEST(HandRankValue, SixAndSevenCardsGiveTheBestFive) {
  const auto& reference = referenceClasses();
  // The fixed seed keeps the samples the same on every run; even samples draw six cards, odd ones
  // seven.
  std::mt19937 rng(20240601);
  for (int sample = 0; sample < 20000; ++sample) {
    const std::vector<CardValue> cards = randomCards(rng, sample % 2 == 0 ? 6 : 7);
    ASSERT_EQ(handRankValue(cards), reference.bestValueOf(cards)) << "sample " << sample;
  }
}

TEST(HandRankValue, NamedHands) {
  struct Case {
    std::vector<const char*> cards;
    std::int32_t value;
  };
  // Values are category * 4096 plus the position within the category. For nines full of fives,
  // nines are rank 7 and fives rank 3, so 1 + 7 * 12 + 3 = 7 * 12 + 4.
  const std::vector<Case> cases{
      {{"7c", "5d", "4s", "3h", "2c"}, 4097},                         // weakest hand
      {{"Ah", "Kd", "Qs", "Jh", "9c"}, 4096 + 1277},                  // best high card
      {{"2c", "2d", "3s", "4h", "5c"}, 2 * 4096 + 1},                 // weakest pair
      {{"Ah", "5d", "4s", "3h", "2c"}, 5 * 4096 + 1},                 // the wheel
      {{"Ah", "Kd", "Qs", "Jh", "Tc"}, 5 * 4096 + 10},                // broadway
      {{"Ah", "Kh", "Qh", "Jh", "Th"}, 36874},                        // royal flush
      {{"5h", "4h", "3h", "2h", "Ah"}, 9 * 4096 + 1},                 // steel wheel
      {{"Ah", "Ad", "As", "Ac", "Kh"}, 8 * 4096 + 156},               // best quads
      {{"2c", "2d", "2s", "3h", "3c"}, 7 * 4096 + 1},                 // weakest full house
      {{"Ah", "Kh", "Qh", "Jh", "9h", "Ts", "2c"}, 6 * 4096 + 1277},  // flush over straight
      {{"Ah", "Ad", "Kh", "Kd", "Qs", "Qc", "2c"}, 3 * 4096 + 858},   // best two of three pairs
      {{"9h", "9d", "9s", "5h", "5d", "5s", "2c"}, 7 * 4096 + 7 * 12 + 4},  // nines full of fives
  };
  for (const Case& c : cases) {
    std::vector<CardValue> cards;
    for (const char* name : c.cards) {
      cards.push_back(card(name));
    }
    EXPECT_EQ(handRankValue(cards), c.value) << c.cards[0] << c.cards[1];
  }
}

TEST(HandRankValue, CardsWithoutSuitNeverMakeAFlush) {
  HandRankCounter counter;
  // The five suitless ranks make no straight and cannot join a flush. The two suited cards add
  // ranks 0 and 1 with no pair or straight, so only high card is left.
  for (const int rank : {12, 10, 8, 6, 4}) {
    counter.addCard(rank, HandRankCounter::NO_SUIT);
  }
  counter.addCard(0, 3);
  counter.addCard(1, 3);
  EXPECT_EQ(rankValueCategory(counter.value()), HIGH_CARD_CATEGORY);
}

}  // namespace
}  // namespace Keldor
