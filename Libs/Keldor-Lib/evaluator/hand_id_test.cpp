/*
 * Checks the identifier step and identifier evaluation against plainer versions of the same rules.
 * plainMakeId restates makeId rule by rule. dealtValue gives the suitless cards real suits and
 * asks the reference classes for the best five. sampledIds draws identifiers from the adapter's
 * table, so the tests cover states the tables really reach.
 */
#include "keldor/evaluator/hand_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "evaluator_test_support.h"

namespace Keldor {
namespace {

using test::card;
using testing::referenceClasses;
using testing::tables;

// The identifier step written out plainly, one rule after the other.
IdAndCount plainMakeId(HandId id, CardValue newCard) {
  std::vector<int> bytes{cardByte(newCard)};
  for (int i = 0; i < 6 && ((id >> (8 * i)) & 0xFF) != 0; ++i) {
    bytes.push_back(static_cast<int>((id >> (8 * i)) & 0xFF));
  }
  // n counts the new card, so need below is (cards after adding) - 2, and suits and ranks include
  // it too.
  const int n = static_cast<int>(bytes.size());
  std::array<int, 5> suits{};
  std::array<int, 14> ranks{};
  for (const int byte : bytes) {
    ++suits[byte & 0xF];
    ++ranks[byte >> 4];
  }
  // Old bytes whose suit was cleared carry suit 0, so only a kept card of the same rank and suit
  // can match the new byte.
  if (std::count(bytes.begin() + 1, bytes.end(), bytes[0]) > 0) {
    return {n, 0};
  }
  // With cleared suits no byte need repeat, yet a fifth card of one rank is still impossible; four
  // or fewer cards cannot hold five of a rank.
  if (n > 4 && std::any_of(ranks.begin() + 1, ranks.end(), [](int r) { return r > 4; })) {
    return {n, 0};
  }
  const int need = n - 2;
  // Traced on a case from the table below: 0x61C4D4 plus 2d gives n = 4 and need = 2. Hearts hold
  // two and stay, while the lone club and diamond lose their suit nibble, packing to 0x1060C4D4.
  if (need > 1) {
    for (int& byte : bytes) {
      if (suits[byte & 0xF] < need) {
        byte &= 0xF0;
      }
    }
  }
  std::sort(bytes.begin(), bytes.end(), std::greater<>());
  HandId packed = 0;
  for (int i = 0; i < n; ++i) {
    packed |= HandId(bytes[i]) << (8 * i);
  }
  return {n, packed};
}

// The value of an identifier by dealing its suitless cards suits round the
// suits other than the kept one, and trying every five cards.
std::int32_t dealtValue(HandId id) {
  std::vector<int> bytes;
  for (int i = 0; i < 7 && ((id >> (8 * i)) & 0xFF) != 0; ++i) {
    bytes.push_back(static_cast<int>((id >> (8 * i)) & 0xFF));
  }
  // 20 matches no suit, so when every suit is cleared no suit is skipped while dealing.
  int mainSuit = 20;
  for (const int byte : bytes) {
    if ((byte & 0xF) != 0) {
      mainSuit = byte & 0xF;
    }
  }
  std::vector<CardValue> cards;
  int next = 1;
  for (const int byte : bytes) {
    int suit = byte & 0xF;
    if (suit == 0) {
      // Cleared cards cycle through suits 1..4 and step over the kept suit, so they cannot add to
      // its flush.
      if (next == mainSuit) {
        next = next % 4 + 1;
      }
      suit = next;
      next = next % 4 + 1;
    }
    // A card value is (rank - 1) * 4 + suit; for 0xD4 that is 12 * 4 + 4 = 52.
    cards.push_back(static_cast<CardValue>(((byte >> 4) - 1) * 4 + suit));
  }
  return referenceClasses().bestValueOf(cards);
}

// Counts bytes until only zero remains, which is the card count for identifiers packed from byte 0
// without gaps.
int cardsIn(HandId id) {
  int count = 0;
  for (; id != 0; id >>= 8) {
    ++count;
  }
  return count;
}

std::vector<HandId> sampledIds(int minCards, int maxCards, std::size_t count) {
  const TwoPlusTwoAdapter& adapter = tables();
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint32_t> pick(1, adapter.idCount() - 1);
  std::vector<HandId> sample;
  while (sample.size() < count) {
    const HandId id = adapter.ids()[pick(rng)];
    if (cardsIn(id) >= minCards && cardsIn(id) <= maxCards) {
      sample.push_back(id);
    }
  }
  return sample;
}

TEST(HandId, CardBytesAndFirstSteps) {
  EXPECT_EQ(cardByte(card("2c")), 0x11);
  EXPECT_EQ(cardByte(card("Ah")), 0xD4);
  struct Case {
    HandId id;
    const char* card;
    IdAndCount expected;
  };
  const std::vector<Case> cases{
      {0, "Ah", {1, 0xD4}},
      {0xD4, "Ah", {2, 0}},           // the same card twice
      {0xD4, "2c", {2, 0x11D4}},      // larger card in byte 0
      {0xC2D4, "7c", {3, 0x61C2D4}},  // three cards keep every suit
      // four cards keep the suits held twice: hearts stay, the club and diamond go
      {0x61C4D4, "2d", {4, 0x1060C4D4}},
      // a fifth ace on cleared aces is impossible even though no byte repeats
      {0xC0D0D0D0D0, "Ah", {6, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(makeId(c.id, card(c.card)), c.expected) << std::hex << c.id << " + " << c.card;
  }
}

TEST(HandId, MakeIdFollowsTheRulesForEveryCard) {
  for (const HandId id : sampledIds(0, 6, 3000)) {
    for (CardValue c = 1; c <= 52; ++c) {
      ASSERT_EQ(makeId(id, c), plainMakeId(id, c)) << std::hex << id << " + " << int{c};
    }
  }
}

// Identifiers of four to six cards give successors of five to seven, so evaluateId never takes its
// too-few-cards path. A card that cannot be added gives 0 on both sides.
TEST(HandId, SuccessorRankValueEvaluatesTheSuccessor) {
  for (const HandId id : sampledIds(4, 6, 3000)) {
    const IdSuccessors successors(id);
    for (CardValue c = 1; c <= 52; ++c) {
      ASSERT_EQ(successors.successorRankValue(c), evaluateId(successors.successor(c)))
          << std::hex << id << " + " << int{c};
    }
  }
}

TEST(HandId, EvaluateIdEqualsDealingTheClearedSuits) {
  for (const HandId id : sampledIds(5, 6, 4000)) {
    ASSERT_EQ(evaluateId(id), dealtValue(id)) << std::hex << id;
    const IdSuccessors successors(id);
    for (const CardValue c : {1, 20, 39, 52}) {
      const HandId next = successors.successor(c);
      if (next != 0 && successors.count() == 7) {
        ASSERT_EQ(evaluateId(next), dealtValue(next)) << std::hex << next;
      }
    }
  }
}

TEST(HandId, EvaluateIdOfTooFewCards) {
  // Zero returns 0 before anything is printed, so only the three-card identifier writes to stdout.
  EXPECT_EQ(evaluateId(0), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(evaluateId(0x61C2D4), 36875);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "    Problem with numcards = 3\n");
}

}  // namespace
}  // namespace Keldor
