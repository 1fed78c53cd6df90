/*
 * Computes suit isomorphisms for a postflop spot: which turn and river cards need dealing and
 * which suit-equivalent cards copy their results, plus the range positions to swap when copying.
 * compute must run first. It finds the suit pairs that leave both full ranges unchanged, maps each
 * turn and each (turn, river) pair to a representative in a lower equivalent suit, and gathers the
 * representatives as deal cards. It then builds per-player swap lists over the board-filtered
 * ranges and stores per-card suit-pair codes, which getSwapList and getDealSwapList turn into
 * lists. All tables live behind tables_.
 */
#include "keldor/isomorphism/isomorphism.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace Keldor {

namespace {

constexpr int NUM_OF_SUITS = 4;
constexpr int NUM_OF_RANKS = 13;

// Pattern[s][r - 1] is set when the set of cards holds the card of suit s and
// rank r; row 0 is unused so that suits index directly.
using Pattern = std::array<std::array<bool, NUM_OF_RANKS>, NUM_OF_SUITS + 1>;
using SuitEquivalence = Isomorphism::SuitEquivalence;

// Cards run from 1 to 52 as (rank - 1) * 4 + suit, with ranks 1..13 and suits 1..4; for example,
// rank 13 in suit 4 gives 52.
CardValue makeCard(int rank, int suit) {
  return static_cast<CardValue>((rank - 1) * 4 + suit);
}

// Throws invalid_argument for anything outside 1..52; range entries and board cards pass through
// here before use.
void requireValidCard(CardValue card) {
  if (card < 1 || card > 52) {
    throw std::invalid_argument("Input cards are not valid.");
  }
}

// A card of suit a becomes the card of the same rank in suit b and back.
CardValue exchangeSuits(CardValue card, int a, int b) {
  const int suit = getSuit(card);
  if (suit == a) {
    return makeCard(getRank(card), b);
  }
  if (suit == b) {
    return makeCard(getRank(card), a);
  }
  return card;
}

// Maps each combination index to the entry's position in range, or -1 where the range lacks it; a
// repeated combination keeps its last position, and .at throws on an index outside the table.
std::array<int, NUM_OF_COMBINATIONS> positionsByCombination(const std::vector<RangeEntry>& range) {
  std::array<int, NUM_OF_COMBINATIONS> positions;
  positions.fill(-1);
  for (std::size_t i = 0; i < range.size(); ++i) {
    positions.at(combinationIndex(range[i].card1, range[i].card2)) = static_cast<int>(i);
  }
  return positions;
}

// Returns -1 when the suit-exchanged combination is absent from the range.
int exchangedPosition(const std::array<int, NUM_OF_COMBINATIONS>& positions,
                      const RangeEntry& entry, int a, int b) {
  const CardValue card1 = exchangeSuits(entry.card1, a, b);
  const CardValue card2 = exchangeSuits(entry.card2, a, b);
  return positions.at(combinationIndex(card1, card2));
}

// Returns true only when every entry's image under the exchange exists and carries an equal
// weight.
bool isRangeSuitSymmetric(const std::vector<RangeEntry>& range, int a, int b) {
  const auto positions = positionsByCombination(range);
  for (const RangeEntry& entry : range) {
    const int j = exchangedPosition(positions, entry, a, b);
    if (j == -1 || static_cast<double>(range[j].weight) != static_cast<double>(entry.weight)) {
      return false;
    }
  }
  return true;
}

// Keeps the entries that share no card with the board, in their original order; these positions
// are the indices the swap lists hold.
std::vector<RangeEntry> removeBoardBlockedHands(const std::vector<RangeEntry>& range,
                                                const std::vector<CardValue>& board) {
  std::vector<RangeEntry> filtered;
  for (const RangeEntry& entry : range) {
    requireValidCard(entry.card1);
    requireValidCard(entry.card2);
    const bool blocked = std::any_of(board.begin(), board.end(), [&](CardValue card) {
      return card == entry.card1 || card == entry.card2;
    });
    if (!blocked) {
      filtered.push_back(entry);
    }
  }
  return filtered;
}

Pattern patternOf(const std::vector<CardValue>& cards) {
  Pattern pattern{};
  for (const CardValue card : cards) {
    requireValidCard(card);
    pattern[getSuit(card)][getRank(card) - 1] = true;
  }
  return pattern;
}

// A board containing NUM_OF_CARDS is rejected with the given message before its pattern is read.
void requireDealtCards(const std::vector<CardValue>& board, const char* message) {
  if (std::find(board.begin(), board.end(), NUM_OF_CARDS) != board.end()) {
    throw std::runtime_error(message);
  }
}

// The representative of a card of suit s when the cards dealt so far have
// pattern p: the same rank in the first lower suit that plays the same role.
CardValue lowestEquivalentCard(CardValue card, const Pattern& p, const SuitEquivalence& eq) {
  const int suit = getSuit(card);
  // Suits are interchangeable here when they hold exactly the same ranks so far and both ranges
  // are symmetric in them. On a monotone heart flop, for example, 3s meets clubs first and becomes
  // 3c.
  for (int w = 1; w < suit; ++w) {
    if (p[w] == p[suit] && eq[w][suit]) {
      return makeCard(getRank(card), w);
    }
  }
  return card;
}

// The river representative below an actual turn card T whose representative
// has suit u; b is the flop pattern plus the representative turn card.
CardValue riverRepresentative(CardValue turn, int u, CardValue river, const Pattern& b,
                              const SuitEquivalence& eq) {
  const int t = getSuit(turn);
  const int v = getSuit(river);
  const int rank = getRank(river);
  // Example on a monotone heart flop with actual turn 2d renamed to 2c, so t is diamonds and u is
  // clubs: river 3c takes the first other suit whose row in b equals the diamonds row, which is
  // diamonds, giving 3d.
  if (v == u && t != u) {
    // The river takes the suit the turn was renamed into, so it must take
    // over the role the actual turn suit plays.
    for (int w = 1; w <= NUM_OF_SUITS; ++w) {
      if (w != v && b[w] == b[t] && eq[w][v]) {
        return makeCard(rank, w);
      }
    }
    std::cerr << "Isomorphism for isoTurnSuit == selectedRiverSuit && selectedTurnSuit != "
                 "isoTurnSuit was not possible to be found."
              << std::endl;
    throw std::runtime_error("Unable to find isomorphism for card.");
  }
  // A river of the actual turn suit moves to the representative turn's suit; for example, 3d below
  // turn 2d becomes 3c.
  if (v == t && eq[v][u]) {
    return makeCard(rank, u);
  }
  // Otherwise the river takes the first suit with the same row in b. For example, 3s below 2d
  // skips clubs, which holds 2c in b, and matches empty diamonds, giving 3d.
  for (int w = 1; w <= NUM_OF_SUITS; ++w) {
    if (b[w] == b[v] && eq[w][v]) {
      return makeCard(rank, w);
    }
  }
  return river;
}

// Row-major index into the 52 x 52 river tables; for example, turn 2 and river 3 give 54. Throws
// out_of_range for any card outside 1..52.
std::size_t checkedRiverIndex(CardValue turn, CardValue river) {
  if (turn < 1 || turn > 52 || river < 1 || river > 52) {
    throw std::out_of_range("Index is out of range.");
  }
  return static_cast<std::size_t>(turn - 1) * 52 + (river - 1);
}

bool onBoard(const std::vector<CardValue>& board, CardValue card) {
  return std::find(board.begin(), board.end(), card) != board.end();
}

// The distinct representatives in `map`, less 0, the board and `excluded`,
// ascending; every card when none is left.
std::vector<CardValue> dealCardsOf(const CardValue* map, const std::vector<CardValue>& board,
                                   CardValue excluded) {
  std::array<bool, 53> dealt{};
  for (std::size_t i = 0; i < 52; ++i) {
    const CardValue card = map[i];
    if (card != 0 && card <= 52 && card != excluded && !onBoard(board, card)) {
      dealt[card] = true;
    }
  }
  std::vector<CardValue> cards;
  for (CardValue card = 1; card <= 52; ++card) {
    if (dealt[card]) {
      cards.push_back(card);
    }
  }
  if (cards.empty()) {
    for (CardValue card = 1; card <= 52; ++card) {
      cards.push_back(card);
    }
  }
  return cards;
}

// Exchanging a suit with itself moves nothing, and exchanging a with b moves
// the same combinations as b with a.
std::uint8_t suitPairCode(int a, int b) {
  // For example, (1, 2) gives 7 and (3, 4) gives 19, and the six unordered pairs get distinct
  // codes; 0 means no renaming.
  return a == b ? 0 : static_cast<std::uint8_t>(std::min(a, b) * 5 + std::max(a, b));
}

// The suit pair that renames card `from` into card `to`.
std::uint8_t suitPairOf(CardValue from, CardValue to) {
  return suitPairCode(getSuit(from), getSuit(to));
}

}  // namespace

Isomorphism::Isomorphism() = default;

Isomorphism::~Isomorphism() = default;

// Interleaves the bits, first into even positions and second into odd ones; for example, (1, 2)
// gives 1 | 8 = 9.
std::uint32_t Isomorphism::mortonCode(std::uint16_t first, std::uint16_t second) {
  std::uint32_t code = 0;
  for (int k = 0; k < 16; ++k) {
    code |= static_cast<std::uint32_t>((first >> k) & 1U) << (2 * k);
    code |= static_cast<std::uint32_t>((second >> k) & 1U) << (2 * k + 1);
  }
  return code;
}

// Pairs each entry of range with its image under exchanging suitA and suitB, recording each pair
// once as (lower, higher) position, then sorts the pairs by Morton code.
SwapList Isomorphism::buildSwapList(std::uint8_t suitA, std::uint8_t suitB,
                                    const std::vector<RangeEntry>& range) {
  const auto positions = positionsByCombination(range);
  std::vector<bool> marked(range.size(), false);
  SwapList list;
  for (std::size_t i = 0; i < range.size(); ++i) {
    const int j = exchangedPosition(positions, range[i], suitA, suitB);
    // An entry with no image is marked, so an entry seen later cannot take it as a partner either.
    if (j == -1) {
      marked[i] = true;
      continue;
    }
    const auto partner = static_cast<std::size_t>(j);
    // Entries that map to themselves, such as combinations holding neither suit, are left out, as
    // is any entry already paired.
    if (!marked[i] && !marked[partner] && i != partner) {
      marked[i] = marked[partner] = true;
      list.emplace_back(static_cast<std::uint16_t>(std::min(i, partner)),
                        static_cast<std::uint16_t>(std::max(i, partner)));
    }
  }
  std::sort(list.begin(), list.end(), [](const SwapPair& x, const SwapPair& y) {
    return mortonCode(x.first, x.second) < mortonCode(y.first, y.second);
  });
  return list;
}

void Isomorphism::compute(const PostFlopStartingGameState& state) {
  const std::vector<CardValue>& board = state.board();
  Tables& tables = *tables_;
  // On a river board the turn map becomes the identity and each river row is filled with its turn
  // card. The return then skips the lists, the codes and the active flag, which keep any earlier
  // values.
  if (board.size() >= 5) {
    for (CardValue card = 1; card <= 52; ++card) {
      tables.turnCardMap[card - 1] = card;
      std::fill_n(tables.riverCardMap.begin() + riverIndex(card, 1), 52, card);
    }
    return;
  }
  const auto oopRange = removeBoardBlockedHands(state.oopRange(), board);
  const auto ipRange = removeBoardBlockedHands(state.ipRange(), board);
  // Symmetry is tested on the unfiltered ranges, while the swap lists below use the board-filtered
  // ones.
  SuitEquivalence equivalence{};
  for (int a = 1; a <= NUM_OF_SUITS; ++a) {
    for (int b = 1; b <= NUM_OF_SUITS; ++b) {
      equivalence[a][b] = isRangeSuitSymmetric(state.oopRange(), a, b) &&
                          isRangeSuitSymmetric(state.ipRange(), a, b);
    }
  }
  // The order matters: deal cards and suit-pair codes read the card maps, and the deal codes copy
  // the tree family's turn codes.
  computeCardMaps(board, equivalence);
  computeDealCards(board);
  computeSuitPairLists(oopRange, ipRange);
  computeTreeSuitPairs();
  computeDealSuitPairs();
  active_ = true;
}

void Isomorphism::computeCardMaps(const std::vector<CardValue>& board,
                                  const SuitEquivalence& equivalence) {
  Tables& tables = *tables_;
  // On a flop, each turn goes to its lowest equivalent card, and each river is judged against the
  // flop plus that representative turn. Boards of any size other than three or four leave both
  // maps unchanged.
  if (board.size() == 3) {
    requireDealtCards(board, "There must be a flop card to calculate isomorphisms.");
    const Pattern flop = patternOf(board);
    for (CardValue card = 1; card <= 52; ++card) {
      tables.turnCardMap[card - 1] = lowestEquivalentCard(card, flop, equivalence);
    }
    for (CardValue turn = 1; turn <= 52; ++turn) {
      const CardValue representative = tables.turnCardMap[turn - 1];
      const int u = getSuit(representative);
      Pattern withTurn = flop;
      withTurn[u][getRank(representative) - 1] = true;
      for (CardValue river = 1; river <= 52; ++river) {
        tables.riverCardMap[riverIndex(turn, river)] =
            riverRepresentative(turn, u, river, withTurn, equivalence);
      }
    }
  } else if (board.size() == 4) {
    // On a turn board the turn map is the identity, and every turn row gets the same river
    // representatives, judged against the four dealt cards.
    requireDealtCards(board, "There must be a turn card to calculate isomorphisms.");
    const Pattern dealt = patternOf(board);
    for (CardValue card = 1; card <= 52; ++card) {
      tables.turnCardMap[card - 1] = card;
      const CardValue representative = lowestEquivalentCard(card, dealt, equivalence);
      for (CardValue turn = 1; turn <= 52; ++turn) {
        tables.riverCardMap[riverIndex(turn, card)] = representative;
      }
    }
  }
}

void Isomorphism::computeDealCards(const std::vector<CardValue>& board) {
  Tables& tables = *tables_;
  // The rivers below each turn exclude that turn card. The turn list passes NUM_OF_CARDS, which
  // never passes the 1..52 filter, so only the board is excluded.
  tables.turnDealCards = dealCardsOf(tables.turnCardMap.data(), board, NUM_OF_CARDS);
  for (CardValue turn = 1; turn <= 52; ++turn) {
    tables.riverDealCards[turn - 1] =
        dealCardsOf(tables.riverCardMap.data() + riverIndex(turn, 1), board, turn);
  }
}

// Builds six lists per player, one per unordered suit pair, over the board-filtered ranges; slot 0
// is not written here.
void Isomorphism::computeSuitPairLists(const std::vector<RangeEntry>& oopRange,
                                       const std::vector<RangeEntry>& ipRange) {
  const std::array<const std::vector<RangeEntry>*, 2> ranges{&oopRange, &ipRange};
  for (int player = 0; player < 2; ++player) {
    for (int a = 1; a <= NUM_OF_SUITS; ++a) {
      for (int b = a + 1; b <= NUM_OF_SUITS; ++b) {
        tables_->suitPairLists[player][suitPairCode(a, b)] = buildSwapList(
            static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), *ranges[player]);
      }
    }
  }
}

void Isomorphism::computeTreeSuitPairs() {
  Tables& tables = *tables_;
  SuitPairFamily& family = tables.treeSuitPairs;
  // Reset so that codes from an earlier compute do not survive; a zero code selects slot 0.
  family = {};
  for (CardValue card = 1; card <= 52; ++card) {
    const CardValue representative = tables.turnCardMap[card - 1];
    if (representative != card) {
      family.turn[card - 1] = suitPairOf(card, representative);
    }
  }
  // Every turn card fills the lists of its representative turn; copies of
  // that turn write the same content again.
  for (CardValue turn = 1; turn <= 52; ++turn) {
    const CardValue representativeTurn = tables.turnCardMap[turn - 1];
    for (CardValue river = 1; river <= 52; ++river) {
      if (river == turn) {
        continue;
      }
      // Rows are keyed by the representative turn, so the rows of copy turns stay zero in this
      // family.
      const std::size_t index = checkedRiverIndex(representativeTurn, river);
      const CardValue representative = tables.riverCardMap[index];
      if (representative != river) {
        family.river[index] = suitPairOf(river, representative);
      }
    }
  }
}

// The deal-indexed river lists complete the renaming that the actual turn's
// list has begun: a river of the suit the turn was renamed into takes over
// the actual turn suit's role, and a river of the actual turn suit needs
// nothing more.
void Isomorphism::computeDealSuitPairs() {
  Tables& tables = *tables_;
  SuitPairFamily& family = tables.dealSuitPairs;
  family = {};
  family.turn = tables.treeSuitPairs.turn;
  for (CardValue turn = 1; turn <= 52; ++turn) {
    const int t = getSuit(turn);
    const int u = getSuit(tables.turnCardMap[turn - 1]);
    for (CardValue river = 1; river <= 52; ++river) {
      if (river == turn) {
        continue;
      }
      const std::size_t index = checkedRiverIndex(turn, river);
      const CardValue representative = tables.riverCardMap[index];
      if (representative == river) {
        continue;
      }
      const int v = getSuit(river);
      const int r = getSuit(representative);
      // Example on a monotone heart flop with turn 2d renamed to 2c: river 3c maps to 3d and gets
      // diamonds paired with itself, code 0. River 3d gets no code. River 3s maps to 3d and gets
      // the diamonds and spades pair.
      if (v == u && t != u) {
        family.river[index] = suitPairCode(t, r);
      } else if (v != t || t == u) {
        family.river[index] = suitPairCode(v, r);
      }
    }
  }
}

// Player 0 reads the OOP lists and any other value reads the IP lists. A river query indexes by
// (turn, card) with range checks, a turn query needs isCard(card), and both throw out_of_range on
// bad input.
const SwapList& Isomorphism::selectList(const SuitPairFamily& family, int player, bool dealsRiver,
                                        CardValue card, CardValue turn) const {
  std::uint8_t code = 0;
  if (dealsRiver) {
    code = family.river[checkedRiverIndex(turn, card)];
  } else if (isCard(card)) {
    code = family.turn[card - 1];
  } else {
    throw std::out_of_range("Index is out of range.");
  }
  return tables_->suitPairLists[player == 0 ? 0 : 1][code];
}

const SwapList& Isomorphism::getSwapList(int player, bool dealsRiver, CardValue card,
                                         CardValue turn) const {
  return selectList(tables_->treeSuitPairs, player, dealsRiver, card, turn);
}

const SwapList& Isomorphism::getDealSwapList(int player, bool dealsRiver, CardValue card,
                                             CardValue turn) const {
  return selectList(tables_->dealSuitPairs, player, dealsRiver, card, turn);
}

}  // namespace Keldor
