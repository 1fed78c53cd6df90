#pragma once
// Shared pieces of the evaluator tests: hands and boards by card name, an
// independent reference ranking of five-card hands, and the hand tables,
// generated once per test executable.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor_test_support.h"

namespace Keldor::testing {

inline HoleCards hand(std::string_view first, std::string_view second) {
  return {test::card(first), test::card(second)};
}

// Up to five cards; the slots after them hold NUM_OF_CARDS.
inline Board board(std::initializer_list<std::string_view> names) {
  Board cards{NUM_OF_CARDS, NUM_OF_CARDS, NUM_OF_CARDS, NUM_OF_CARDS, NUM_OF_CARDS};
  std::size_t slot = 0;
  for (const std::string_view name : names) {
    cards.at(slot++) = test::card(name);
  }
  return cards;
}

// The textbook way to compare five-card hands: a category, then the ranks in
// the order that breaks ties (groups by size, then by rank; a straight by its
// top card, the wheel topped by the five). Written without anything the
// evaluator uses, so that the two can check each other.
struct ReferenceKey {
  int category = 0;
  std::array<int, 5> tieBreak{};

  bool operator<(const ReferenceKey& other) const {
    return std::tie(category, tieBreak) < std::tie(other.category, other.tieBreak);
  }
};

inline ReferenceKey referenceKey(const std::array<CardValue, 5>& cards) {
  std::array<int, 15> counts{};
  bool flush = true;
  for (const CardValue c : cards) {
    ++counts[(c - 1) / 4 + 2];  // ranks 2..14
    flush = flush && (c - 1) % 4 == (cards[0] - 1) % 4;
  }
  std::vector<std::pair<int, int>> groups;  // (count, rank)
  for (int rank = 14; rank >= 2; --rank) {
    if (counts[rank] > 0) {
      groups.emplace_back(counts[rank], rank);
    }
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  ReferenceKey key;
  std::size_t next = 0;
  for (const auto& [count, rank] : groups) {
    key.tieBreak[next++] = rank;
  }
  int straightTop = 0;
  if (groups.size() == 5 && groups[0].second - groups[4].second == 4) {
    straightTop = groups[0].second;
  }
  if (groups.size() == 5 && groups[0].second == 14 && groups[1].second == 5) {
    straightTop = 5;
  }
  if (straightTop != 0) {
    key.tieBreak = {straightTop, 0, 0, 0, 0};
  }
  if (straightTop != 0 && flush) {
    key.category = 9;
  } else if (groups[0].first == 4) {
    key.category = 8;
  } else if (groups[0].first == 3 && groups[1].first == 2) {
    key.category = 7;
  } else if (flush) {
    key.category = 6;
  } else if (straightTop != 0) {
    key.category = 5;
  } else if (groups[0].first == 3) {
    key.category = 4;
  } else if (groups[0].first == 2 && groups[1].first == 2) {
    key.category = 3;
  } else {
    key.category = groups[0].first == 2 ? 2 : 1;
  }
  return key;
}

// Every five-card class with its expected rank value: category × 4096 + the
// class's 1-based position in its category from the weakest.
struct ReferenceClasses {
  std::map<ReferenceKey, std::int32_t> values;
  std::map<ReferenceKey, std::array<CardValue, 5>> examples;
  // The same values by (ranks as a base-13 number, flush), for fast look-ups.
  std::vector<std::int32_t> byRanks = std::vector<std::int32_t>(2 * 371'293, 0);

  ReferenceClasses() {
    forEachFiveCardHand([this](const std::array<CardValue, 5>& cards) {
      examples.emplace(referenceKey(cards), cards);
    });
    std::array<int, 10> perCategory{};
    for (const auto& [key, cards] : examples) {
      values[key] = key.category * 4096 + ++perCategory[key.category];
      byRanks[ranksIndex(cards)] = values[key];
    }
  }

  static std::size_t ranksIndex(const std::array<CardValue, 5>& cards) {
    std::array<int, 5> ranks{};
    bool flush = true;
    for (std::size_t i = 0; i < 5; ++i) {
      ranks[i] = (cards[i] - 1) / 4;
      flush = flush && (cards[i] - 1) % 4 == (cards[0] - 1) % 4;
    }
    std::sort(ranks.begin(), ranks.end());
    std::size_t code = 0;
    for (const int rank : ranks) {
      code = code * 13 + rank;
    }
    return 2 * code + (flush ? 1 : 0);
  }

  // Rank patterns in every suit pattern that matters: all suits equal, or
  // suits as different as the ranks allow.
  template <typename Visit>
  static void forEachFiveCardHand(Visit visit) {
    for (int a = 1; a <= 13; ++a) {
      for (int b = 1; b <= a; ++b) {
        for (int c = 1; c <= b; ++c) {
          for (int d = 1; d <= c; ++d) {
            for (int e = 1; e <= d; ++e) {
              const std::array<int, 5> ranks{a, b, c, d, e};
              if (ranks[0] == ranks[4]) {
                continue;
              }
              visitSuitPatterns(ranks, visit);
            }
          }
        }
      }
    }
  }

  // Equal ranks take different suits; distinct ranks come once unsuited (the
  // first card off-suit) and once as a flush.
  template <typename Visit>
  static void visitSuitPatterns(const std::array<int, 5>& ranks, Visit visit) {
    const bool distinct = std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end();
    std::array<CardValue, 5> cards{};
    std::array<int, 14> used{};
    for (std::size_t i = 0; i < 5; ++i) {
      const int suit = distinct ? (i == 0 ? 1 : 0) : used[ranks[i]]++;
      cards[i] = static_cast<CardValue>((ranks[i] - 1) * 4 + suit + 1);
    }
    visit(cards);
    if (distinct) {
      for (std::size_t i = 0; i < 5; ++i) {
        cards[i] = static_cast<CardValue>((ranks[i] - 1) * 4 + 1);
      }
      visit(cards);
    }
  }

  std::int32_t valueOf(const std::array<CardValue, 5>& cards) const {
    return byRanks[ranksIndex(cards)];
  }

  // Best five of five to seven cards, by trying every five.
  std::int32_t bestValueOf(const std::vector<CardValue>& cards) const {
    std::int32_t best = 0;
    const auto n = static_cast<unsigned>(cards.size());
    for (unsigned subset = 0; subset < (1U << n); ++subset) {
      if (__builtin_popcount(subset) != 5) {
        continue;
      }
      std::array<CardValue, 5> five{};
      std::size_t next = 0;
      for (unsigned i = 0; i < n; ++i) {
        if ((subset >> i) & 1U) {
          five[next++] = cards[i];
        }
      }
      best = std::max(best, valueOf(five));
    }
    return best;
  }
};

inline const ReferenceClasses& referenceClasses() {
  static const ReferenceClasses classes;
  return classes;
}

struct GeneratedTables {
  TwoPlusTwoAdapter adapter;
  std::string output;  // what generation printed

  GeneratedTables() {
    ::testing::internal::CaptureStdout();
    adapter.generateTables(std::max(1U, std::thread::hardware_concurrency()), "");
    output = ::testing::internal::GetCapturedStdout();
  }
};

inline const GeneratedTables& generatedTables() {
  static const GeneratedTables tables;
  return tables;
}

inline const TwoPlusTwoAdapter& tables() {
  return generatedTables().adapter;
}

// Walks the rank table over the cards in order; after five or six cards the
// value is read from slot 0.
inline std::int32_t walkValue(const TwoPlusTwoAdapter& adapter,
                              const std::vector<CardValue>& cards) {
  const std::int32_t* ranks = adapter.handRanks();
  std::int32_t p = TwoPlusTwoAdapter::EMPTY_SET_STATE;
  for (const CardValue c : cards) {
    p = ranks[p + c];
  }
  return cards.size() == 7 ? p : ranks[p];
}

}  // namespace Keldor::testing
