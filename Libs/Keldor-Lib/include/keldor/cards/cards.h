#pragma once
// Card values, the 1326 hole-card combinations and the 169 hand classes.
//
// A card is (rank - 1) * 4 + suit with ranks 1 (deuce) .. 13 (ace) and suits
// 1 clubs, 2 diamonds, 3 spades, 4 hearts; NUM_OF_CARDS marks an absent card.
// Every per-hand table of the system is laid out in the combination order
// defined here, so the tables below are compile-time constants that the
// engine, the host and the page all share.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Keldor {

using CardValue = std::uint8_t;
using IsoHand = std::uint8_t;
using Board = std::array<CardValue, 5>;

inline constexpr CardValue NUM_OF_CARDS = 53;
inline constexpr std::size_t NUM_OF_COMBINATIONS = 1326;
inline constexpr IsoHand _NUM_OF_HANDS = 169;  // NOLINT(bugprone-reserved-identifier)
inline constexpr std::uint8_t NUM_OF_PAIR_CLASSES = 13;
inline constexpr std::uint8_t FIRST_OFFSUIT_CLASS = 91;

using HoleCards = std::array<CardValue, 2>;

// Whether `card` is one of the 52: neither the absent card nor a value past it.
constexpr bool isCard(CardValue card) {
  return card >= 1 && card < NUM_OF_CARDS;
}

// Whether the hole cards hold `card`.
constexpr bool holdsCard(const HoleCards& cards, CardValue card) {
  return cards[0] == card || cards[1] == card;
}

namespace detail {

constexpr CardValue makeCard(int rank, int suit) {
  return static_cast<CardValue>((rank - 1) * 4 + suit);
}

// Suit sequences inside one class; suits are 1 clubs, 2 diamonds, 3 spades, 4 hearts.
inline constexpr std::array<std::array<int, 2>, 6> PAIR_SUITS{
    {{1, 4}, {1, 3}, {1, 2}, {4, 3}, {4, 2}, {3, 2}}};
inline constexpr std::array<std::array<int, 2>, 12> OFFSUIT_SUITS{{{1, 2},
                                                                   {1, 3},
                                                                   {1, 4},
                                                                   {2, 1},
                                                                   {2, 3},
                                                                   {2, 4},
                                                                   {3, 4},
                                                                   {3, 2},
                                                                   {3, 1},
                                                                   {4, 2},
                                                                   {4, 1},
                                                                   {4, 3}}};

constexpr std::array<HoleCards, NUM_OF_COMBINATIONS> makeHoleCardCombinations() {
  std::array<HoleCards, NUM_OF_COMBINATIONS> table{};
  std::size_t next = 0;
  for (int rank = 13; rank >= 1; --rank) {
    for (const auto& suits : PAIR_SUITS) {
      table[next++] = {makeCard(rank, suits[0]), makeCard(rank, suits[1])};
    }
  }
  for (int high = 13; high >= 2; --high) {
    for (int low = high - 1; low >= 1; --low) {
      for (int suit = 1; suit <= 4; ++suit) {
        table[next++] = {makeCard(high, suit), makeCard(low, suit)};
      }
    }
  }
  for (int high = 13; high >= 2; --high) {
    for (int low = high - 1; low >= 1; --low) {
      for (const auto& suits : OFFSUIT_SUITS) {
        table[next++] = {makeCard(high, suits[0]), makeCard(low, suits[1])};
      }
    }
  }
  return table;
}

}  // namespace detail

inline constexpr std::array<HoleCards, NUM_OF_COMBINATIONS> HOLE_CARD_COMBINATIONS =
    detail::makeHoleCardCombinations();

namespace detail {

constexpr std::array<std::uint16_t, 52 * 52> makeCombinationIndex() {
  std::array<std::uint16_t, 52 * 52> table{};
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    const int a = HOLE_CARD_COMBINATIONS[i][0] - 1;
    const int b = HOLE_CARD_COMBINATIONS[i][1] - 1;
    table[a * 52 + b] = static_cast<std::uint16_t>(i);
    table[b * 52 + a] = static_cast<std::uint16_t>(i);
  }
  return table;
}

}  // namespace detail

// Entry (a - 1) * 52 + (b - 1) is the combination index of {a, b}; a == b holds 0.
inline constexpr std::array<std::uint16_t, 52 * 52> COMBINATION_INDEX =
    detail::makeCombinationIndex();

constexpr std::uint16_t combinationIndex(CardValue a, CardValue b) {
  return COMBINATION_INDEX[(a - 1) * 52 + (b - 1)];
}

std::uint8_t getRank(CardValue card);
std::uint8_t getSuit(CardValue card);
char rankToChar(std::uint8_t rank);
std::uint16_t isoHandStart(IsoHand isoHand);
bool isSuitedIsoHand(IsoHand isoHand);
bool boardHasDuplicates(const Board& board);

// Five slots holding the dealt cards at the front and NUM_OF_CARDS after
// them; more than five cards is std::out_of_range.
Board paddedBoard(const std::vector<CardValue>& cards);

// Whether the river of a padded board is dealt.
inline bool riverDealt(const Board& board) {
  return board[4] != NUM_OF_CARDS;
}

// Compact text of a set of hand classes ("22-55, A2o-A5o, AKs"); order and
// repetition of the input do not matter.
std::string rangeToString(const std::vector<IsoHand>& isoHands);

}  // namespace Keldor
