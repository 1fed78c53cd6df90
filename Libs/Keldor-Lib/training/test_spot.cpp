/*
 * Builds small poker spots for tests. The constructor turns a SpotSetup into a starting state,
 * hand index maps, a synthetic rank table, the isomorphism and the reach normaliser. The rank
 * table fills the shared strength tables. The constructor then leaves a root decision that the
 * tree builder or hand-built children grow. train() hands all of this to TwoPlayerCFR along with
 * the spot's atomics, which carry progress and the iteration count. referenceValues() is the
 * independent check: for each live responder hand it runs a PairWalk over the same tree, keeping
 * one reach per live opponent hand, and it takes average strategies from a cache shared by every
 * walk of that call.
 */
#include "test_spot.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include <tbb/task_group.h>

#include "hand_tables_test_support.h"
#include "keldor/tree/action_type.h"
#include "keldor/tree/active_game_state.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/post_flop_tree_builder.h"
#include "keldor/tree/terminal_node.h"

namespace Keldor::Testing {
namespace {

// Slots per state in the rank table: a state's entry for card c lies at state + c, with c running
// from 1 to 52, so slot 0 of each state is never written.
constexpr std::int32_t SLOTS = 53;
constexpr std::int32_t STRENGTH_OFFSET = 4096;

// A rank table in the evaluator's layout (p = ranks[53 + c1], then
// p = ranks[p + c] for each further card) that remembers the two hole cards,
// lets the flop of `board` pass and answers strength + 4096 for the board's
// turn and any other card, taken as the river, in either order, as a real
// rank table does. Walks for other turns land on meaningless but in-range
// entries.
std::vector<std::int32_t> syntheticHandRanks(const Board& board, const StrengthFunction& strength) {
  constexpr std::int32_t CARDS = 52;
  const std::int32_t turn = board[3];
  // States for the first card start at 2 * SLOTS, past the entries ranks[54..105] that the walk
  // reads first; for example c1 = 1 gives 106 and c1 = 2 gives 159.
  const auto firstCardState = [](std::int32_t c1) { return 2 * SLOTS + SLOTS * (c1 - 1); };
  const auto pairIndex = [](std::int32_t c1, std::int32_t c2) {
    return (c1 - 1) * CARDS + (c2 - 1);
  };
  // firstCardState(53) is the first index past the 52 first-card states, so the hole-pair states
  // follow them without overlap.
  const std::int32_t holeCardsBase = firstCardState(CARDS + 1);
  const std::int32_t afterTurnBase = holeCardsBase + SLOTS * CARDS * CARDS;
  // The extra SLOTS between the after-turn states and the river-first entries keeps a state
  // shifted back by the turn (riverFirstEntry - turn) from starting inside the after-turn block.
  const std::int32_t riverFirstBase = afterTurnBase + SLOTS * CARDS * CARDS + SLOTS;
  // The river dealt before the turn: one entry per hole pair and river, read
  // at the turn's slot of a state placed so that this entry is that slot.
  const auto riverFirstEntry = [&](std::int32_t c1, std::int32_t c2, std::int32_t river) {
    return riverFirstBase + pairIndex(c1, c2) * CARDS + (river - 1);
  };
  // Sized so that the last river-first entry, and a walk up to 52 slots on from any shifted state,
  // stay inside the vector; entries never written stay 0.
  std::vector<std::int32_t> ranks(
      static_cast<std::size_t>(riverFirstEntry(CARDS + 1, 1, 1) + SLOTS), 0);
  const auto at = [&](std::int32_t index) -> std::int32_t& {
    return ranks[static_cast<std::size_t>(index)];
  };
  const auto onFlop = [&](std::int32_t c) {
    return std::find(board.begin(), board.begin() + 3, c) != board.begin() + 3;
  };
  for (std::int32_t c1 = 1; c1 <= CARDS; ++c1) {
    // First card: ranks[53 + c1] points at that card's state.
    at(SLOTS + c1) = firstCardState(c1);
    for (std::int32_t c2 = 1; c2 <= CARDS; ++c2) {
      const std::int32_t hole = holeCardsBase + SLOTS * pairIndex(c1, c2);
      const std::int32_t afterTurn = afterTurnBase + SLOTS * pairIndex(c1, c2);
      // Second card: slot c2 of the first-card state points at the pair's hole state, so (c1, c2)
      // and (c2, c1) reach different states.
      at(firstCardState(c1) + c2) = hole;
      for (std::int32_t c = 1; c <= CARDS; ++c) {
        // Every card gets a value, flop cards and the turn included, though the walk reads only
        // the values of cards taken as the river.
        const std::int32_t value =
            STRENGTH_OFFSET + strength(static_cast<CardValue>(c1), static_cast<CardValue>(c2),
                                       static_cast<CardValue>(c));
        at(afterTurn + c) = value;
        at(riverFirstEntry(c1, c2, c)) = value;
        // Flop cards loop back to the hole state, so the three flop cards pass in any order
        // without changing it.
        if (onFlop(c)) {
          at(hole + c) = hole;
        } else {
          // The turn moves to the after-turn state, whose slot c holds the value for river c. Any
          // other card is taken as the river and moves to riverFirstEntry - turn, so reading its
          // turn slot next lands exactly on riverFirstEntry(c1, c2, c) and yields the same value.
          // Example: with turn 20 and river 30, the walk reads ranks[riverFirstEntry(c1, c2, 30) -
          // 20 + 20].
          at(hole + c) = c == turn ? afterTurn : riverFirstEntry(c1, c2, c) - turn;
        }
      }
    }
  }
  return ranks;
}

bool shares(const RangeEntry& a, CardValue card) {
  return a.card1 == card || a.card2 == card;
}

// Two hands conflict when they share any card; the reference walk starts such an opponent hand at
// zero reach.
bool conflict(const RangeEntry& a, const RangeEntry& b) {
  return shares(a, b.card1) || shares(a, b.card2);
}

// The entries a board leaves alive, in range order: index = range index.
std::vector<RangeEntry> liveEntries(const std::vector<RangeEntry>& range, const Board& board) {
  std::vector<RangeEntry> live;
  for (const RangeEntry& entry : range) {
    if (std::none_of(board.begin(), board.end(), [&](CardValue c) { return shares(entry, c); })) {
      live.push_back(entry);
    }
  }
  return live;
}

// The reference walk for one responder hand.
class PairWalk {
 public:
  // The responder plays its best action, or its average strategy when
  // `average` is set; `handIndex` is its hand's range index.
  PairWalk(const TestSpot& spot, std::uint64_t responder, const RangeEntry& hand,
           std::size_t handIndex, bool average, const std::vector<RangeEntry>& opponents,
           std::unordered_map<const GameNode*, std::vector<float>>& strategies,
           const StrengthFunction& strength)
      : spot_(spot),
        responder_(responder),
        hand_(hand),
        handIndex_(handIndex),
        average_(average),
        opponents_(opponents),
        strategies_(strategies),
        strength_(strength) {}

  // A walk's betting position. It holds the five-slot board, filled as chance nodes deal, and each
  // player's chips from closed streets and from the current street. It also holds the folder's
  // player number, which is -1 while nobody has folded.
  struct Path {
    Board board;
    std::uint64_t earlier[2] = {0, 0};
    std::uint64_t street[2] = {0, 0};
    int folded = -1;  // the player who folded
  };

  // Dispatches on the node's dynamic type; a node that is neither terminal nor chance is cast by
  // reference to a PostFlopPlayerActionNode, which throws std::bad_cast otherwise. Each opponent
  // hand's entry in `reach` carries its weight times its strategy and chance factors, and the
  // result is the reach-weighted sum of the responder's payoffs.
  double value(const GameNode& node, const Path& path, const std::vector<double>& reach) {
    if (dynamic_cast<const TerminalNode*>(&node) != nullptr) {
      return terminal(path, reach);
    }
    if (const auto* chance = dynamic_cast<const ChanceNode*>(&node)) {
      return deal(*chance, path, reach);
    }
    return decide(dynamic_cast<const PostFlopPlayerActionNode&>(node), path, reach);
  }

 private:
  double terminal(const Path& path, const std::vector<double>& reach) const {
    const std::uint64_t opponent = 1 - responder_;
    // Each player counts as having put half the starting pot in, so a winner gains half the pot
    // plus what the loser added.
    const double halfPot = static_cast<double>(spot_.state.startingPot()) / 2;
    const auto in = [&](std::uint64_t player) {
      return static_cast<double>(path.earlier[player] + path.street[player]);
    };
    const double win = halfPot + in(opponent);
    const double lose = -(halfPot + in(responder_));
    // The winner takes the pot less the rake. After a fold only what the
    // folder matched is raked: the rest of the last bet goes back unraked.
    const double pot = path.folded >= 0
                           ? 2 * halfPot + 2 * in(static_cast<std::uint64_t>(path.folded))
                           : 2 * halfPot + in(0) + in(1);
    // Example: starting pot 100, the responder bets 50 and the opponent folds having put nothing
    // in this street. The pot is 100, so with rake 0.05 the rake is 5 and the responder gets 50 -
    // 5 = 45. The cap applies only when it is positive.
    double rake = pot * spot_.state.rake();
    if (spot_.state.rakeCap() > 0.0) {
      rake = std::min(rake, spot_.state.rakeCap());
    }
    double total = 0.0;
    for (std::size_t o = 0; o < opponents_.size(); ++o) {
      // Opponent hands blocked by the responder's cards, by a dealt card or by a zero strategy add
      // nothing, and skipping them also skips their strength lookups.
      if (reach[o] == 0.0) {
        continue;
      }
      double payoff = 0.0;
      if (path.folded >= 0) {
        payoff = path.folded == static_cast<int>(responder_) ? lose : win - rake;
      } else {
        // A showdown reads board[4], so any walk that reaches one must have the river dealt or
        // given on the board.
        const CardValue river = path.board[4];
        const std::int32_t own = strength_(hand_.card1, hand_.card2, river);
        const std::int32_t theirs = strength_(opponents_[o].card1, opponents_[o].card2, river);
        // A tie costs the responder half the rake.
        payoff = own > theirs ? win - rake : own < theirs ? lose : -rake / 2;
      }
      total += reach[o] * payoff;
    }
    return total;
  }

  double deal(const ChanceNode& node, const Path& path, const std::vector<double>& reach) {
    double total = 0.0;
    // Cards on the board or in the responder's hand are not dealt; a card held by an opponent hand
    // is dealt but zeroes that hand's reach.
    for (CardValue card = 1; card <= 52; ++card) {
      if (std::find(path.board.begin(), path.board.end(), card) != path.board.end() ||
          shares(hand_, card)) {
        continue;
      }
      // Children are indexed by card - 1, and every card this loop deals must have one.
      const GameNode* child = node.getChildren()[card - 1].get();
      if (child == nullptr) {
        throw std::logic_error("the reference walk needs every card dealt");
      }
      Path next = path;
      // The turn goes to slot 3 and the river to slot 4.
      next.board[node.getDealsRiver() ? 4 : 3] = card;
      // A deal closes the street: its bets move into earlier and the new street starts at zero.
      for (int p = 0; p < 2; ++p) {
        next.earlier[p] += next.street[p];
        next.street[p] = 0;
      }
      std::vector<double> dealtReach = reach;
      for (std::size_t o = 0; o < opponents_.size(); ++o) {
        // Each dealt card carries 1/44 of the reach, the same on either street.
        dealtReach[o] = shares(opponents_[o], card) ? 0.0 : reach[o] / 44.0;
      }
      total += value(*child, next, dealtReach);
    }
    return total;
  }

  double decide(const PostFlopPlayerActionNode& node, const Path& path,
                const std::vector<double>& reach) {
    const std::uint64_t actions = node.getActionCount();
    double best = -1e300;
    double sum = 0.0;
    for (std::uint64_t a = 0; a < actions; ++a) {
      Path next = path;
      // A fold only records the folder; terminal() pays from it later.
      if (node.getActions()[a] == FOLD) {
        next.folded = node.getPlayer();
      }
      // A nonzero amount replaces the player's street total instead of adding to it; a zero amount
      // leaves the total as it was.
      if (node.getAmounts()[a] != 0) {
        next.street[node.getPlayer()] = node.getAmounts()[a];
      }
      const GameNode& child = *node.getChildren()[a];
      const std::vector<float>& strategy = averageStrategyOf(node);
      // The responder's actions leave the opponents' reach unchanged; its strategy weight is read
      // at its own hand index, row a of H entries.
      if (node.getPlayer() == responder_) {
        const double childValue = value(child, next, reach);
        best = std::max(best, childValue);
        sum += strategy[a * node.getHandCount() + handIndex_] * childValue;
        continue;
      }
      // For an opponent action, each opponent hand's reach is scaled by its probability of taking
      // it, and live range order serves as the node's hand index.
      std::vector<double> actionReach = reach;
      for (std::size_t o = 0; o < opponents_.size(); ++o) {
        actionReach[o] *= strategy[a * node.getHandCount() + o];
      }
      sum += value(child, next, actionReach);
    }
    // With `average` unset the responder takes its best child, which gives a best response;
    // otherwise it takes its strategy mix.
    return node.getPlayer() == responder_ && !average_ ? best : sum;
  }

  // Average strategies are computed once per node and cached in the map shared by every walk of
  // one referenceValues call. The const_cast is there because TestSpot::averageStrategy takes a
  // non-const node.
  const std::vector<float>& averageStrategyOf(const PostFlopPlayerActionNode& node) {
    auto found = strategies_.find(&node);
    if (found == strategies_.end()) {
      found = strategies_
                  .emplace(&node,
                           TestSpot::averageStrategy(const_cast<PostFlopPlayerActionNode&>(node)))
                  .first;
    }
    return found->second;
  }

  const TestSpot& spot_;
  std::uint64_t responder_;
  const RangeEntry& hand_;
  std::size_t handIndex_;
  bool average_;
  const std::vector<RangeEntry>& opponents_;
  std::unordered_map<const GameNode*, std::vector<float>>& strategies_;
  const StrengthFunction& strength_;
};

}  // namespace

RangeEntry combo(const std::string& text, float weight) {
  // Reads the first four characters as two two-character cards; the weight defaults to 1.
  return RangeEntry{test::card(text.substr(0, 2)), test::card(text.substr(2, 2)), weight};
}

StrengthFunction fixedStrengths(const std::map<std::string, std::int32_t>& strengths) {
  // Keyed by combinationIndex, which the lookup below recomputes from the walk's (c1, c2); the
  // river argument is ignored.
  std::map<std::uint16_t, std::int32_t> byCombination;
  for (const auto& [text, strength] : strengths) {
    const RangeEntry entry = combo(text);
    byCombination[combinationIndex(entry.card1, entry.card2)] = strength;
  }
  return [byCombination](CardValue c1, CardValue c2, CardValue) {
    const auto found = byCombination.find(combinationIndex(c1, c2));
    return found == byCombination.end() ? 1 : found->second;
  };
}

HandStrengthTables& sharedStrengthTables() {
  // A single function-local instance, built on first use and shared by every spot in the program.
  static HandStrengthTables tables;
  return tables;
}

TestSpot::TestSpot(const SpotSetup& setup) : strength(setup.strength) {
  std::vector<CardValue> board;
  for (const std::string& text : setup.board) {
    board.push_back(test::card(text));
  }
  const std::vector<double> none;
  const std::vector<double>& bets = setup.betSizes;
  const std::vector<double>& raises = setup.raiseSizes;
  // The same bet and raise sizes go to every slot where the state takes them, and the other size
  // lists are empty.
  state = PostFlopStartingGameState(board, setup.pot, setup.stack, setup.rake, setup.rakeCap, 0.0,
                                    0.0, 0, setup.oopRange, setup.ipRange, none, none, false, bets,
                                    raises, false, bets, raises, false, none, none, false, bets,
                                    raises, false, bets, raises, false);
  // The maps come first: the strength tables, hands() and the root's hand count all read them.
  maps = buildHandIndexMaps(state);
  const std::vector<std::int32_t> ranks = syntheticHandRanks(test::boardOf(board), setup.strength);
  // Fills the shared table block that train() later passes to TwoPlayerCFR.
  buildHandStrengthTables(sharedStrengthTables(), test::boardOf(board), maps, ranks);
  isomorphism.compute(state);
  reachNormaliser = computeReachNormaliser(state);
  // The root is player 0's decision, sized to that player's hand count.
  root = std::make_unique<PostFlopPlayerActionNode>(0);
  root->setHandCount(static_cast<std::uint16_t>(hands(0)));
}

void TestSpot::buildTree() {
  // A two-thread arena. Failure is read from errorFlag after execute returns, and cancel stays
  // false throughout.
  tbb::task_arena arena(2);
  std::atomic<bool> errorFlag{false};
  const std::atomic<bool> cancel{false};
  arena.execute([&] {
    tbb::task_group subflow;
    PostFlopTreeBuilder::buildTree(
        subflow, errorFlag, *root, ActiveGameState(state), static_cast<std::uint16_t>(hands(0)),
        static_cast<std::uint16_t>(hands(1)), cancel, false, true, isomorphism);
  });
  if (errorFlag.load()) {
    throw std::runtime_error("the test spot's tree could not be built");
  }
}

PostFlopPlayerActionNode& TestSpot::addDecision(PostFlopPlayerActionNode& parent, std::uint8_t code,
                                                std::uint64_t amount, std::uint8_t player) {
  PostFlopPlayerActionNode* child = parent.addActionChild(code, amount, player);
  // Each child is sized to the hand count of the player who acts there, not the parent's.
  child->setHandCount(static_cast<std::uint16_t>(hands(player)));
  return *child;
}

void TestSpot::train(tbb::task_arena& arena, std::uint64_t maxIterations, float target,
                     const TrainingProgressCallback& progress, bool useSimd) {
  // Passes the spot's own atomics, so a later call continues the iteration count and starts from
  // the exploitability the last call left.
  TwoPlayerCFR::train(arena, *root, maxIterations, target, state, maps.oop, maps.ip,
                      sharedStrengthTables(), isomorphism, reachNormaliser, exploitability, exited,
                      stopRequested, iterations, useSimd, progress);
}

std::int16_t TestSpot::rangeIndex(std::uint64_t player, const std::string& combination) const {
  const RangeEntry entry = combo(combination);
  return (player == 0 ? maps.oop : maps.ip)[combinationIndex(entry.card1, entry.card2)];
}

std::vector<float> TestSpot::averageStrategy(PostFlopPlayerActionNode& node) {
  // Sized to the node's strategy size, A x H.
  std::vector<float> strategy(node.getStrategySize());
  node.averageStrategy(strategy, true);
  return strategy;
}

std::uint64_t TestSpot::hands(std::uint64_t player) const {
  return handCount(player == 0 ? maps.oop : maps.ip);
}

AlignedDynamicFixedArray<float> rootReach(const TestSpot& spot, std::uint64_t player) {
  const std::vector<RangeEntry> live =
      liveEntries(player == 0 ? spot.state.oopRange() : spot.state.ipRange(),
                  test::boardOf(spot.state.board()));
  // Index h matches the range index only because live entries keep range order.
  AlignedDynamicFixedArray<float> reach(live.size());
  for (std::size_t h = 0; h < live.size(); ++h) {
    reach[h] = live[h].weight;
  }
  return reach;
}

std::vector<double> referenceBestResponse(const TestSpot& spot, std::uint64_t responder) {
  return referenceValues(spot, responder, false);
}

std::vector<double> referenceValues(const TestSpot& spot, std::uint64_t responder, bool average) {
  const Board board = test::boardOf(spot.state.board());
  const std::vector<RangeEntry> own =
      liveEntries(responder == 0 ? spot.state.oopRange() : spot.state.ipRange(), board);
  const std::vector<RangeEntry> opponents =
      liveEntries(responder == 0 ? spot.state.ipRange() : spot.state.oopRange(), board);
  // Shared across every responder hand, so each node's average strategy is computed once per call.
  std::unordered_map<const GameNode*, std::vector<float>> strategies;
  std::vector<double> values;
  for (std::size_t h = 0; h < own.size(); ++h) {
    const RangeEntry& hand = own[h];
    std::vector<double> reach;
    reach.reserve(opponents.size());
    for (const RangeEntry& opponent : opponents) {
      // Opponent hands that share a card with this hand start at zero reach; the rest start at
      // their range weight.
      reach.push_back(conflict(hand, opponent) ? 0.0 : opponent.weight);
    }
    PairWalk walk(spot, responder, hand, h, average, opponents, strategies, spot.strength);
    PairWalk::Path path;
    path.board = board;
    // values[h] belongs to own[h], so the result is ordered by range index.
    values.push_back(walk.value(*spot.root, path, reach));
  }
  return values;
}

}  // namespace Keldor::Testing
