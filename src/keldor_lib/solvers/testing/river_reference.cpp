/*
 * Computes reference numbers by brute force, to check a river solution against. query_tree copies
 * the solver's tree below a path into TreeNode values, and showdown_strength ranks seven cards as
 * one comparable integer. range_value zeroes combinations the board blocks and walks the path,
 * scaling the acting player's reach by each strategy. At the end node it averages, over each pair
 * of combinations that shares no card, the payoff and showdown share of the player to act there.
 */
#include "testing/river_reference.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "canonical_combinations.h"

namespace keldor::reference {

namespace {

// payoff stops recursing at kind TERMINAL, and after marks the folder on code FOLD. 1326 is 52 *
// 51 / 2, the number of two-card combinations.
constexpr std::int32_t TERMINAL = 2;
constexpr std::uint64_t FOLD = 0;
constexpr std::size_t COMBINATIONS = 1326;

// The highest rank (0 deuce .. 12 ace) of five in a row among `ranks`, the
// wheel counting as five high; -1 without a straight.
int straight_high(std::uint32_t ranks) {
  // Scans from ace down, testing five set bits that end at high. Bits 8 to 12 (ten to ace) give
  // 12.
  for (int high = 12; high >= 4; --high) {
    if (((ranks >> (high - 4)) & 0x1FU) == 0x1FU) {
      return high;
    }
  }
  // The wheel is the ace bit together with bits 0 to 3 (deuce to five), and it counts as five
  // high, rank 3.
  constexpr std::uint32_t WHEEL = (1U << 12) | 0xFU;
  return (ranks & WHEEL) == WHEEL ? 3 : -1;
}

// Category (0 high card .. 8 straight flush), then up to five ranks.
std::uint32_t encode(std::uint32_t category, const std::vector<int>& ranks) {
  std::uint32_t value = category;
  for (std::size_t slot = 0; slot < 5; ++slot) {
    // Each slot adds a hex digit of rank + 1, which keeps a deuce (1) apart from an empty slot
    // (0). Integer order then compares the category first and the ranks after it: aces with king,
    // queen and jack is category 1 with digits D, C, B, A, 0, which gives 0x1DCBA0.
    value = value * 16 + (slot < ranks.size() ? static_cast<std::uint32_t>(ranks[slot] + 1) : 0);
  }
  return value;
}

// The highest `count` ranks of `ranks`, leaving out those in `except`.
std::vector<int> highest(std::uint32_t ranks, std::size_t count, const std::vector<int>& except) {
  std::vector<int> result;
  for (int r = 12; r >= 0 && result.size() < count; --r) {
    if ((ranks >> r & 1U) != 0 && std::find(except.begin(), except.end(), r) == except.end()) {
      result.push_back(r);
    }
  }
  return result;
}

// Lists ranks held at least at_least times, highest first. A trips rank also appears among the
// pairs, and the full-house test relies on that.
std::vector<int> ranks_held(const std::array<int, 13>& count, int at_least) {
  std::vector<int> result;
  for (int r = 12; r >= 0; --r) {
    if (count[r] >= at_least) {
      result.push_back(r);
    }
  }
  return result;
}

std::vector<int> joined(std::vector<int> first, const std::vector<int>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct Betting {
  std::uint64_t pot = 0;
  std::array<std::uint64_t, 2> bet{};
  int folder = -1;
};

// A fold marks the folder. Any other action with a nonzero amount replaces that player's bet with
// amount rather than adding to it, and an amount of 0 leaves the bet as it was.
Betting after(Betting betting, std::uint64_t player, std::uint64_t code, std::uint64_t amount) {
  if (code == FOLD) {
    betting.folder = static_cast<int>(player);
  } else if (amount != 0) {
    betting.bet.at(player) = amount;
  }
  return betting;
}

// One pair of hands played out below a node: `winner` 0, 1, or -1 for a tie.
struct Deal {
  std::array<std::size_t, 2> hands;
  int winner;
  std::uint64_t who;
  std::array<std::uint64_t, 2> start;
};

double payoff(const TreeNode& node, const Deal& deal, const Betting& betting) {
  if (node.kind == TERMINAL) {
    // total is the pot plus both bets. A folder collects nothing and the other side collects all
    // of it; at showdown a tie splits it.
    const auto total = static_cast<double>(betting.pot + betting.bet[0] + betting.bet[1]);
    const int player = static_cast<int>(deal.who);
    double collected = 0.0;
    if (betting.folder >= 0) {
      collected = betting.folder == player ? 0.0 : total;
    } else {
      collected = deal.winner < 0 ? total / 2 : deal.winner == player ? total : 0.0;
    }
    // Subtracts only what who put in from the start node on. With pot 100 and bets starting at {0,
    // 0}, if who bets 50 and the other player folds, the result is 150 - 50 = 100.
    return collected - static_cast<double>(betting.bet.at(deal.who) - deal.start.at(deal.who));
  }
  const std::vector<double>& strategy = node.strategy.at(deal.hands.at(node.player));
  double value = 0.0;
  for (std::size_t a = 0; a < node.children.size(); ++a) {
    // Actions the hand never takes are skipped, so their subtrees are not walked.
    if (strategy.at(a) != 0.0) {
      value +=
          strategy[a] * payoff(node.children[a], deal,
                               after(betting, node.player, node.actionCodes[a], node.amounts[a]));
    }
  }
  return value;
}

bool shares_a_card(const HoleCards& a, const HoleCards& b) {
  return a[0] == b[0] || a[0] == b[1] || a[1] == b[0] || a[1] == b[1];
}

void no_error() {}

}  // namespace

// Index i of each range and strategy here is the combination at position i of this table.
const std::vector<HoleCards>& hole_cards() {
  return Keldor::test::canonicalCombinations();
}

// A linear search that accepts the two cards in either order. A pair that is not in the table
// throws logic_error.
std::size_t combination_index(std::uint8_t a, std::uint8_t b) {
  const std::vector<HoleCards>& table = hole_cards();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if ((table[i][0] == a && table[i][1] == b) || (table[i][0] == b && table[i][1] == a)) {
      return i;
    }
  }
  throw std::logic_error("not a combination");
}

std::uint32_t showdown_strength(const std::array<std::uint8_t, 7>& cards) {
  std::array<int, 13> count{};
  std::array<std::uint32_t, 4> suits{};
  std::uint32_t ranks = 0;
  for (const std::uint8_t c : cards) {
    // Cards run 1 to 52, four to a rank: card 52 is rank 51 / 4 = 12, an ace, in suit 51 % 4 = 3.
    const int rank = (c - 1) / 4;
    ++count.at(rank);
    suits.at((c - 1) % 4) |= 1U << rank;
    ranks |= 1U << rank;
  }
  // Testing the flush first is sound: among seven cards, four of a kind or a full house leaves too
  // few cards for five of one suit.
  for (const std::uint32_t suited : suits) {
    if (std::popcount(suited) >= 5) {
      const int high = straight_high(suited);
      return high >= 0 ? encode(8, {high}) : encode(5, highest(suited, 5, {}));
    }
  }
  const std::vector<int> quads = ranks_held(count, 4);
  const std::vector<int> trips = ranks_held(count, 3);
  const std::vector<int> pairs = ranks_held(count, 2);
  if (!quads.empty()) {
    return encode(7, joined({quads[0]}, highest(ranks, 1, {quads[0]})));
  }
  if (!trips.empty() && pairs.size() >= 2) {
    // pairs also lists the trips rank, so when its first entry is the trips the next entry is
    // used. With two trips, the lower one serves as the pair.
    const int pair = pairs[0] != trips[0] ? pairs[0] : pairs[1];
    return encode(6, {trips[0], pair});
  }
  if (const int high = straight_high(ranks); high >= 0) {
    return encode(4, {high});
  }
  if (!trips.empty()) {
    return encode(3, joined({trips[0]}, highest(ranks, 2, {trips[0]})));
  }
  if (pairs.size() >= 2) {
    return encode(2, joined({pairs[0], pairs[1]}, highest(ranks, 1, {pairs[0], pairs[1]})));
  }
  if (!pairs.empty()) {
    return encode(1, joined({pairs[0]}, highest(ranks, 3, {pairs[0]})));
  }
  return encode(0, highest(ranks, 5, {}));
}

TreeNode query_tree(PostFlopGTOSolver* solver, const Path& path) {
  // no_error discards any error report, so the strategy-count check below is the only failure test
  // here.
  const NodeHands record = engine_get_hands_from_node(solver, path.data(), path.size(), no_error);
  TreeNode node;
  node.kind = record.kind;
  node.player = record.player;
  node.actionCodes.assign(record.actions.actionCodes,
                          record.actions.actionCodes + record.actions.actionCount);
  node.amounts.assign(record.actions.amounts, record.actions.amounts + record.actions.actionCount);
  node.strategy.resize(record.handCount);
  for (std::size_t i = 0; i < record.handCount; ++i) {
    const NodeHand& hand = record.hands[i];
    node.strategy[i].assign(hand.strategy, hand.strategy + hand.strategyLength);
  }
  // The engine record is freed after its arrays are copied and before the recursion starts.
  engine_delete_node_hands(record);
  if (node.kind != TERMINAL && node.strategy.size() != COMBINATIONS) {
    throw std::runtime_error("the node query failed");
  }
  for (std::uint64_t a = 0; a < node.actionCodes.size(); ++a) {
    // Each child is queried by its own path, the parent's path plus one action index, so the whole
    // subtree below path is copied.
    Path child = path;
    child.push_back(a);
    node.children.push_back(query_tree(solver, child));
  }
  return node;
}

RangeValue range_value(const RiverSpot& spot, const TreeNode& root, const Path& path) {
  const std::vector<HoleCards>& combinations = hole_cards();
  std::array<std::vector<double>, 2> reach{spot.oopRange, spot.ipRange};
  std::vector<std::uint32_t> strength(COMBINATIONS, 0);
  for (std::size_t i = 0; i < COMBINATIONS; ++i) {
    const HoleCards& hole = combinations[i];
    // Combinations holding a board card get zero reach for both players, so no pair that uses one
    // counts.
    const bool blocked = std::any_of(spot.board.begin(), spot.board.end(),
                                     [&](std::uint8_t c) { return c == hole[0] || c == hole[1]; });
    if (blocked) {
      reach[0][i] = reach[1][i] = 0.0;
      continue;
    }
    strength[i] = showdown_strength({spot.board[0], spot.board[1], spot.board[2], spot.board[3],
                                     spot.board[4], hole[0], hole[1]});
  }

  const TreeNode* node = &root;
  Betting betting{spot.pot, {0, 0}, -1};
  for (const std::uint64_t a : path) {
    for (std::size_t i = 0; i < COMBINATIONS; ++i) {
      const std::vector<double>& strategy = node->strategy[i];
      // An empty strategy gives that hand a reach of 0. Otherwise the acting player's reach is
      // scaled by the chance of action a.
      reach.at(node->player)[i] *= strategy.empty() ? 0.0 : strategy.at(a);
    }
    betting = after(betting, node->player, node->actionCodes.at(a), node->amounts.at(a));
    node = &node->children.at(a);
  }

  const std::uint64_t who = node->player;
  double weight = 0.0, value = 0.0, score = 0.0;
  for (std::size_t i = 0; i < COMBINATIONS; ++i) {
    for (std::size_t j = 0; j < COMBINATIONS; ++j) {
      const double w = reach[0][i] * reach[1][j];
      if (w == 0.0 || shares_a_card(combinations[i], combinations[j])) {
        continue;
      }
      const int winner = strength[i] == strength[j] ? -1 : strength[i] > strength[j] ? 0 : 1;
      // start is the bet state at the end node, so payoff charges only chips put in below it,
      // while the pot and earlier bets count toward what is collected.
      const Deal deal{{i, j}, winner, who, betting.bet};
      weight += w;
      value += w * payoff(*node, deal, betting);
      // score is who's share of showdowns: 1 for a win, 0.5 for a tie and 0 for a loss, weighted
      // like value.
      score += w * (winner < 0 ? 0.5 : winner == static_cast<int>(who) ? 1.0 : 0.0);
    }
  }
  return {value / weight, score / weight};
}

}  // namespace keldor::reference
