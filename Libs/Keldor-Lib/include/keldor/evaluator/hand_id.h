#pragma once
// Identifiers of canonical card sets, the states of the rank table.
//
// An identifier packs the card bytes of a set of 0 to 7 cards into an unsigned
// 64-bit number, largest card byte in byte 0, and zero above. A card byte is
// rank (1 deuce .. 13 ace) in the high nibble and suit (1 clubs .. 4 hearts) in
// the low nibble; the suit is cleared to 0 once it can no longer help make a
// flush, which folds the suit permutations of a hand into one identifier.
// Identifiers of larger sets are larger numbers, so sorting by value orders
// them by set size first.

#include <array>
#include <cstdint>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/hand_rank_value.h"

namespace Keldor {

using HandId = std::uint64_t;

// What adding one card to an identifier gives: the number of cards collected
// (the new card included) and the new identifier, 0 when the card cannot be
// added (it repeats a card, or would make five cards of one rank).
struct IdAndCount {
  int count;
  HandId id;

  bool operator==(const IdAndCount&) const = default;
};

constexpr std::uint8_t cardByte(CardValue card) {
  return static_cast<std::uint8_t>(((((card - 1) >> 2) + 1) << 4) | (((card - 1) & 3) + 1));
}

// The identifiers reached from one identifier by each of the 52 cards. The
// rank counts, suit counts and the suit clearing of the old cards depend only
// on the identifier and the new card's suit, so they are worked out once here
// and each card then costs a look-up and one byte insertion.
class IdSuccessors {
 public:
  explicit IdSuccessors(HandId id);

  // Cards in every successor: the identifier's cards plus the new one.
  int count() const { return oldCount_ + 1; }
  HandId successor(CardValue card) const;
  // evaluateId(successor(card)), computed from the counts of the identifier's
  // cards; for identifiers of four to six cards.
  std::int32_t successorRankValue(CardValue card) const;

 private:
  bool canAdd(CardValue card) const;

  int oldCount_ = 0;
  std::uint64_t presentCards_ = 0;  // bit c for every old card c still carrying its suit
  std::array<std::uint8_t, 14> rankCounts_{};
  std::array<HandId, 5> oldBytesBySuit_{};  // old bytes, cleared and sorted, per new suit
  std::array<bool, 5> newKeepsSuit_{};      // whether the new card keeps its suit, per suit
  HandRankCounter counter_;                 // the old cards, cleared suits counted as none
};

// Adds one card to an identifier (the generator's single step).
IdAndCount makeId(HandId id, CardValue card);

// Rank value (see hand_rank_value.h) of the five, six or seven cards of an
// identifier; 0 for identifier 0. Cards whose suit was cleared never complete
// a flush. Fewer cards print a line and give 36875.
std::int32_t evaluateId(HandId id);

}  // namespace Keldor
