/*
 * Answers queries about one node of a solved tree, reached by a path of choices from the root.
 * collectNodeHands walks the path recursively. At a chance node it deals the chosen card and
 * enters the subtree of its isomorphic representative, swapping reach into that card's suits and
 * back around the descent. At an action node it fills the acting player's record and multiplies
 * that player's reach by the chosen action's probabilities. On the way back up, records are
 * permuted into the dealt card's suits. collectNodeActions follows the same path but returns only
 * the final node's actions and amounts.
 */
#include "keldor/solver/node_query.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include <atomic>

#include "keldor/solver/range_hand_categories.h"
#include "keldor/solver/river_display_values.h"
#include "keldor/training/traversal_steps.h"
#include "keldor/tree/terminal_node.h"

namespace Keldor {

namespace {

// Board slots of the turn and river; the flop takes the first three.
constexpr std::size_t TURN_SLOT = 3;
constexpr std::size_t RIVER_SLOT = 4;

// Inverts a hand index map, so entry k is the combination whose range index is k. For example,
// map[5] = 0 and map[9] = 1 give {5, 9}.
std::vector<std::uint16_t> combinationsOf(const HandIndexMap& map) {
  std::vector<std::uint16_t> combinations(handCount(map));
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    if (map[i] != NOT_IN_RANGE) {
      combinations.at(static_cast<std::size_t>(map[i])) = static_cast<std::uint16_t>(i);
    }
  }
  return combinations;
}

// Callers have already ruled out terminal and chance nodes, so any other node kind is refused with
// std::bad_cast.
PostFlopPlayerActionNode& asActionNode(GameNode& node) {
  auto* action = dynamic_cast<PostFlopPlayerActionNode*>(&node);
  if (action == nullptr) {
    throw std::bad_cast();
  }
  return *action;
}

// For example, choice 3 at a node with three actions is refused.
std::size_t actionChoice(const PostFlopPlayerActionNode& node, std::uint64_t choice) {
  if (choice >= node.getChildren().size()) {
    throw std::out_of_range("Path choice is beyond the node's actions.");
  }
  return static_cast<std::size_t>(choice);
}

// Leaves the reach of every combination holding `card` at 0, since those hands cannot exist on a
// board that shows it.
void zeroReachOfHandsHolding(CombinationReach& reach, CardValue card) {
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[i];
    if (holdsCard(cards, card)) {
      reach[i] = 0.0;
    }
  }
}

// Swaps two range positions within the block starting at `offset`, such as one action's row of the
// strategy.
void swapPositions(AlignedDynamicFixedArray<float>& values, std::uint64_t offset,
                   const SwapPair& pair) {
  std::swap(values.at(offset + pair.second), values.at(offset + pair.first));
}

// Per hand, the reach products as the node record keeps them.
AlignedDynamicFixedArray<float> asFloats(const std::vector<double>& products,
                                         std::uint64_t handCount) {
  AlignedDynamicFixedArray<float> result(handCount);
  for (std::uint64_t h = 0; h < handCount; ++h) {
    // Already rounded to float.
    result[h] = static_cast<float>(products.at(h));
  }
  return result;
}

}  // namespace

// combinations_ holds one inverted map per player, which renameReach uses to turn range positions
// into combinations.
NodeQuery::NodeQuery(const PostFlopStartingGameState& state, const HandIndexMaps& maps,
                     const HandStrengthTables& tables, const Isomorphism& isomorphism,
                     const TwoPlusTwoAdapter& evaluator)
    : state_(state),
      maps_(maps),
      tables_(tables),
      isomorphism_(isomorphism),
      evaluator_(evaluator),
      equities_(maps, tables),
      combinations_{combinationsOf(maps.oop), combinationsOf(maps.ip)},
      rangeHands_(buildRangeHands(maps.oop, maps.ip)) {}

// Returns the acting player and PLAYER_ACTION_NODE where the path ends, or -1 with the terminal or
// chance kind. oop and ip carry reach in and receive the filled records.
NodeWalkResult NodeQuery::collectNodeHands(NodeQueryResult& oop, NodeQueryResult& ip,
                                           GameNode& node, std::span<const std::uint64_t> path,
                                           Board board, Board representativeBoard,
                                           std::uint64_t pot, std::uint64_t oopStreetBet,
                                           std::uint64_t ipStreetBet, std::uint64_t depth) const {
  // A terminal node ends the walk even if the path has choices left.
  if (dynamic_cast<TerminalNode*>(&node) != nullptr) {
    return {-1, TERMINAL_NODE};
  }
  if (const auto* chance = dynamic_cast<ChanceNode*>(&node)) {
    if (depth == path.size()) {
      return {-1, CHANCE_NODE};
    }
    const Deal dealt = deal(*chance, path[depth], board, representativeBoard);
    // The representative's subtree stores hands in its own suits, so reach is swapped into those
    // suits before descending.
    if (isRenamed(dealt)) {
      renameReach(oop, ip, *chance, dealt);
    }
    // A deal starts a new street, so both street bets join the pot and reset. Pot 100 with bets 50
    // and 50 passes down pot 200 with bets 0 and 0.
    const NodeWalkResult result =
        collectNodeHands(oop, ip, *dealt.child, path, dealt.board, dealt.representativeBoard,
                         pot + oopStreetBet + ipStreetBet, 0, 0, depth + 1);
    // Moves the records filled below from the representative's suits back into the dealt card's
    // suits.
    permuteIsomorphicResults(oop, ip, *chance, dealt.card, dealt.representative, dealt.board);
    // This second rename undoes the first, since each swap pair is its own inverse.
    if (isRenamed(dealt)) {
      renameReach(oop, ip, *chance, dealt);
    }
    zeroReachOfHandsHolding(oop.reach, dealt.card);
    zeroReachOfHandsHolding(ip.reach, dealt.card);
    return result;
  }

  PostFlopPlayerActionNode& action = asActionNode(node);
  const std::uint8_t player = action.getPlayer();
  NodeQueryResult& record = player == 0 ? oop : ip;
  // The record is filled before the path-end check, so each action node on the path overwrites the
  // acting player's record. It is filled with the reach on arrival, before this node's choice.
  fillNodeQueryResult(record, action, pot, oopStreetBet, ipStreetBet, board, representativeBoard,
                      oop.reach, ip.reach);
  if (depth == path.size()) {
    return {player, PLAYER_ACTION_NODE};
  }
  const std::size_t choice = actionChoice(action, path[depth]);
  const HandIndexMap& map = mapOf(player);
  // Scales each in-range hand's reach by its probability of the chosen action, read from the
  // action-major strategy at choice*handCount + rangeIndex.
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    if (map[i] != NOT_IN_RANGE) {
      record.reach[i] *=
          record.strategy.at(choice * record.handCount + static_cast<std::uint64_t>(map[i]));
    }
  }
  const std::uint32_t amount = action.getAmounts()[choice];
  // A nonzero amount replaces the acting player's street bet rather than adding to it; a zero
  // amount keeps the previous bet.
  if (amount != 0) {
    (player == 0 ? oopStreetBet : ipStreetBet) = amount;
  }
  return collectNodeHands(oop, ip, *action.getChildren()[choice], path, board, representativeBoard,
                          pot, oopStreetBet, ipStreetBet, depth + 1);
}

void NodeQuery::fillNodeQueryResult(NodeQueryResult& record, PostFlopPlayerActionNode& node,
                                    std::uint64_t pot, std::uint64_t oopStreetBet,
                                    std::uint64_t ipStreetBet, const Board& board,
                                    const Board& representativeBoard,
                                    const CombinationReach& oopReach,
                                    const CombinationReach& ipReach) const {
  const std::uint64_t hands = node.getHandCount();
  const std::uint64_t actions = node.getActionCount();
  record.handCount = hands;
  record.actionCount = actions;
  record.strategy = AlignedDynamicFixedArray<float>(actions * hands);
  // Both forms of the average give the same bits; the vector one is faster.
  node.averageStrategy(std::span<float>(record.strategy.data(), record.strategy.count()), true);
  // On the river, EVs are recomputed from the opponent's current reach; on earlier streets the
  // node's stored EVs are used.
  record.evs = riverDealt(representativeBoard)
                   ? riverEvs(node, pot, oopStreetBet, ipStreetBet, representativeBoard,
                              node.getPlayer() == 0 ? ipReach : oopReach)
                   : node.getEvs();
  // The acting player's reach products also serve as the norm for equities. computeEquities
  // multiplies the showdown share by own reach and divides by the product, so a hand's own reach
  // cancels out, and a hand whose product is 0 keeps equity 0.
  const ReachProducts products =
      equities_.computeReachProducts(representativeBoard, oopReach, ipReach);
  const std::vector<double>& ownProducts = node.getPlayer() == 0 ? products.oop : products.ip;
  record.equities = equities_.computeEquities(node.getPlayer(), representativeBoard, hands,
                                              oopReach, ipReach, ownProducts);
  record.reachProducts = asFloats(ownProducts, hands);

  // The EV is set against the pot at the start of the street plus the matched
  // part of the street's bets.
  const auto startPot = static_cast<float>(pot);
  // With pot 100 and street bets 30 and 80, matchedPot is 160; a hand with EV 100 and equity 0.5
  // gets an EQR of 100 / 80 = 1.25.
  const auto matchedPot = static_cast<float>(pot + 2 * std::min(oopStreetBet, ipStreetBet));
  record.eqr = AlignedDynamicFixedArray<float>(hands);
  for (std::uint64_t h = 0; h < hands; ++h) {
    const float equity = record.equities.at(h);
    // A zero pot or zero equity gives an EQR of 0 instead of dividing by zero.
    record.eqr[h] = startPot * equity == 0.0f ? 0.0f : record.evs.at(h) / (matchedPot * equity);
  }
  // Categories are judged on the actual board, not the representative one.
  record.categories = classifyRangeHands(evaluator_, mapOf(node.getPlayer()), board);
}

void NodeQuery::permuteIsomorphicResults(NodeQueryResult& oop, NodeQueryResult& ip,
                                         const ChanceNode& node, CardValue card,
                                         CardValue representative, const Board& board) const {
  // Nothing to do when isomorphism is off or the dealt card is its own representative.
  if (!isomorphism_.isActive() || card == representative) {
    return;
  }
  for (std::uint8_t player = 0; player < 2; ++player) {
    NodeQueryResult& record = player == 0 ? oop : ip;
    // A record with no strategy was not filled below this deal.
    if (record.strategy.count() == 0) {
      continue;
    }
    const SwapList& swaps =
        isomorphism_.getDealSwapList(player, node.getDealsRiver(), card, board[TURN_SLOT]);
    for (const SwapPair& pair : swaps) {
      for (std::uint64_t a = 0; a < record.actionCount; ++a) {
        swapPositions(record.strategy, a * record.handCount, pair);
      }
      swapPositions(record.evs, 0, pair);
      swapPositions(record.equities, 0, pair);
      swapPositions(record.eqr, 0, pair);
      swapPositions(record.reachProducts, 0, pair);
    }
  }
}

NodeActionList NodeQuery::collectNodeActions(GameNode& node, std::span<const std::uint64_t> path,
                                             Board board, Board representativeBoard,
                                             std::uint64_t depth) const {
  if (dynamic_cast<TerminalNode*>(&node) != nullptr) {
    return {-1, TERMINAL_NODE, {}, {}};
  }
  if (const auto* chance = dynamic_cast<ChanceNode*>(&node)) {
    if (depth == path.size()) {
      return {-1, CHANCE_NODE, {}, {}};
    }
    const Deal dealt = deal(*chance, path[depth], board, representativeBoard);
    return collectNodeActions(*dealt.child, path, dealt.board, dealt.representativeBoard,
                              depth + 1);
  }
  PostFlopPlayerActionNode& action = asActionNode(node);
  if (depth == path.size()) {
    const auto codes = action.getActions();
    const auto amounts = action.getAmounts();
    return {action.getPlayer(),
            PLAYER_ACTION_NODE,
            {codes.begin(), codes.end()},
            {amounts.begin(), amounts.end()}};
  }
  const std::size_t choice = actionChoice(action, path[depth]);
  return collectNodeActions(*action.getChildren()[choice], path, board, representativeBoard,
                            depth + 1);
}

// Only the low byte of the path entry names the card. The chance node's children are indexed by
// card minus one, so the representative's subtree serves every card that maps to it.
NodeQuery::Deal NodeQuery::deal(const ChanceNode& node, std::uint64_t choice, const Board& board,
                                const Board& representativeBoard) const {
  const auto card = static_cast<CardValue>(choice & 0xFF);
  if (!isCard(card)) {
    throw std::out_of_range("Dealt card is not a card.");
  }
  const std::size_t slot = node.getDealsRiver() ? RIVER_SLOT : TURN_SLOT;
  const CardValue representative =
      isomorphism_.isActive()
          ? isomorphism_.getIsomorphicCard(node.getDealsRiver(), card, board[TURN_SLOT])
          : card;
  if (!isCard(representative)) {
    throw std::out_of_range("Representative card is not a card.");
  }
  GameNode* child = node.getChildren()[representative - 1].get();
  if (child == nullptr) {
    throw std::out_of_range("No subtree is dealt for the card.");
  }
  // The actual board gets the dealt card and the representative board gets the representative;
  // subtree results use the latter, and categories use the former.
  Deal dealt{card, representative, child, board, representativeBoard};
  dealt.board[slot] = card;
  dealt.representativeBoard[slot] = representative;
  return dealt;
}

bool NodeQuery::isRenamed(const Deal& dealt) const {
  return isomorphism_.isActive() && dealt.card != dealt.representative;
}

// The deal swap list pairs the range positions that trade places between the
// dealt card's suits and the representative's; each pair is one exchange, so
// the same renaming maps reach there and back.
void NodeQuery::renameReach(NodeQueryResult& oop, NodeQueryResult& ip, const ChanceNode& node,
                            const Deal& dealt) const {
  for (std::uint8_t player = 0; player < 2; ++player) {
    CombinationReach& reach = (player == 0 ? oop : ip).reach;
    const std::vector<std::uint16_t>& combinations = combinations_[player];
    const SwapList& swaps = isomorphism_.getDealSwapList(player, node.getDealsRiver(), dealt.card,
                                                         dealt.board[TURN_SLOT]);
    for (const SwapPair& pair : swaps) {
      // Swap pairs hold range positions, which combinations_ turns into indices of the
      // combination-indexed reach.
      std::swap(reach[combinations.at(pair.first)], reach[combinations.at(pair.second)]);
    }
  }
}

// The query's reach is kept per combination; the walk's per opponent hand.
AlignedDynamicFixedArray<float> NodeQuery::riverEvs(PostFlopPlayerActionNode& node,
                                                    std::uint64_t pot, std::uint64_t oopStreetBet,
                                                    std::uint64_t ipStreetBet,
                                                    const Board& representativeBoard,
                                                    const CombinationReach& opponentReach) const {
  const std::uint8_t player = node.getPlayer();
  const HandIndexMap& opponentMap = mapOf(1 - player);
  // Converts the opponent's combination-indexed reach into a range-indexed float array for the
  // traversal.
  AlignedDynamicFixedArray<float> reach(handCount(opponentMap));
  for (std::size_t i = 0; i < NUM_OF_COMBINATIONS; ++i) {
    if (opponentMap[i] != NOT_IN_RANGE) {
      reach.at(static_cast<std::uint64_t>(opponentMap[i])) = static_cast<float>(opponentReach[i]);
    }
  }
  // The traversal starts from a root path carrying this node's representative board and betting
  // state.
  TraversalPath path = TraversalPath::atRoot(state_);
  path.board = representativeBoard;
  path.betting.pot = pot;
  path.betting.oopStreetBet = oopStreetBet;
  path.betting.ipStreetBet = ipStreetBet;

  std::atomic<bool> errorFlag{false};
  const TraversalContext context{errorFlag,   player,  node.getHandCount(), mapOf(player),
                                 opponentMap, tables_, isomorphism_,        true};
  return riverDisplayValues(context, rangeHands_, node, path, reach);
}

const HandIndexMap& NodeQuery::mapOf(std::uint64_t player) const {
  // Player 0 is OOP; any other value selects IP.
  return player == 0 ? maps_.oop : maps_.ip;
}

}  // namespace Keldor
