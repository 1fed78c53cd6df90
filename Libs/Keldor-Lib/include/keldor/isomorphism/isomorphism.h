#pragma once
// Suit isomorphism of a spot.
//
// When two suits play the same role on the board and both ranges treat them
// alike, dealing a turn or river card of one suit leads to the same game as
// dealing the card of the same rank in the other suit, up to a renaming of
// suits. Only one representative card of each such class needs a subtree; the
// values of every copy are its representative's values with some hand
// positions exchanged. This object holds, per spot:
//  - the card maps: the representative of every turn card, and of every river
//    card given the turn card dealt before it;
//  - the deal cards: the cards a turn or river chance node really deals;
//  - swap lists: for every copy card, the pairs of hand positions of a
//    player's board-filtered range that trade places under the renaming. The
//    tree-indexed lists carry a representative's values onto its copies during
//    training; the deal-indexed lists map a deal the user picks onto the
//    representative branch.
//
// A hand position is the index of a combination in the player's range less
// every entry that shares a card with the starting board, in range order.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/memory/aligned_unique_ptr.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor {

// Two hand positions of one board-filtered range, first <= second.
using SwapPair = std::pair<std::uint16_t, std::uint16_t>;
// Pairs in ascending Morton order of (first, second), so that consecutive
// exchanges touch nearby memory on both sides.
using SwapList = std::vector<SwapPair>;

class Isomorphism {
 public:
  // [a][b] is set when both full ranges are unchanged by exchanging suits a
  // and b (1..4; row and column 0 unused).
  using SuitEquivalence = std::array<std::array<bool, 5>, 5>;

  Isomorphism();
  ~Isomorphism();
  Isomorphism(const Isomorphism&) = delete;
  Isomorphism& operator=(const Isomorphism&) = delete;

  // Rewrites every map and list for the spot. A board of five cards has no
  // chance node: only the maps are reset to identities and the lists stay.
  void compute(const PostFlopStartingGameState& state);

  bool isActive() const { return active_; }

  // The representative of a river card (given the turn card) or of a turn
  // card; cards are 1..52 and are not checked on this hot path.
  CardValue getIsomorphicCard(bool dealsRiver, CardValue card, CardValue turn) const {
    return dealsRiver ? tables_->riverCardMap[riverIndex(turn, card)]
                      : tables_->turnCardMap[card - 1];
  }

  // The cards a river chance node below `turn` (1..52, unchecked) or a turn
  // chance node deals, ascending.
  const std::vector<CardValue>& getDealCards(bool dealsRiver, CardValue turn) const {
    return dealsRiver ? tables_->riverDealCards[turn - 1] : tables_->turnDealCards;
  }

  // The list of a player (0 out of position, any other value in position) for
  // a copy card, turn being a representative turn card when dealsRiver is set.
  const SwapList& getSwapList(int player, bool dealsRiver, CardValue card, CardValue turn) const;
  // The same for an actual (not necessarily representative) turn and river.
  const SwapList& getDealSwapList(int player, bool dealsRiver, CardValue card,
                                  CardValue turn) const;

  static std::uint32_t mortonCode(std::uint16_t first, std::uint16_t second);
  // The pairs of positions of `range` whose combinations trade places when
  // suits a and b are exchanged; an entry whose image is absent takes no part.
  static SwapList buildSwapList(std::uint8_t suitA, std::uint8_t suitB,
                                const std::vector<RangeEntry>& range);

 private:
  static constexpr std::size_t NUM_OF_DEALS = 52 * 52;
  static constexpr std::size_t NUM_OF_SUIT_PAIRS = 5 * 5;

  // Every swap list is the exchange of one pair of suits over one player's
  // range. So the lists exist once per player and suit pair, and each family
  // of lists (tree- or deal-indexed) stores only the suit pair of every entry:
  // a * 5 + b with a < b, or 0 for an empty list.
  struct SuitPairFamily {
    std::array<std::uint8_t, 52> turn{};
    std::array<std::uint8_t, NUM_OF_DEALS> river{};
  };

  // Every table in one 128-byte aligned block, allocated once by the
  // constructor.
  struct Tables {
    std::array<CardValue, 52> turnCardMap{};
    std::array<CardValue, NUM_OF_DEALS> riverCardMap{};
    std::vector<CardValue> turnDealCards;
    std::array<std::vector<CardValue>, 52> riverDealCards;
    SuitPairFamily treeSuitPairs;
    SuitPairFamily dealSuitPairs;
    std::array<std::array<SwapList, NUM_OF_SUIT_PAIRS>, 2> suitPairLists;  // OOP, IP
  };

  static std::size_t riverIndex(CardValue turn, CardValue river) {
    return static_cast<std::size_t>(turn - 1) * 52 + (river - 1);
  }
  const SwapList& selectList(const SuitPairFamily& family, int player, bool dealsRiver,
                             CardValue card, CardValue turn) const;

  void computeCardMaps(const std::vector<CardValue>& board, const SuitEquivalence& equivalence);
  void computeDealCards(const std::vector<CardValue>& board);
  void computeSuitPairLists(const std::vector<RangeEntry>& oopRange,
                            const std::vector<RangeEntry>& ipRange);
  void computeTreeSuitPairs();
  void computeDealSuitPairs();

  bool active_ = false;
  AlignedUniquePtr<Tables> tables_;
};

}  // namespace Keldor
