#pragma once
// The result views of one node: the walk from the root along a path of
// choices (an action index at a player node, a dealt card at a chance node)
// that gathers, for the player who acts at its end, the trained strategy,
// expected value, equity, equity realisation, made-hand categories and reach
// of every hand, or the node's actions.
//
// Every player node on the path refills its acting player's record, so a
// record ends with the values of the last node of its player; reach is
// carried down as range weight times the player's average-strategy
// probability of each action taken. A walk only reads the tree (each node
// under its own lock), so it may run while training continues.
//
// With suit isomorphism, a chance node may deal a card whose subtree is its
// representative's. The walk then descends into the representative's subtree
// with both players' reach renamed into the representative's suits, and on
// the way back renames the results and the reach to the dealt card's suits.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/isomorphism/isomorphism.h"
#include "keldor/memory/aligned_dynamic_fixed_array.h"
#include "keldor/solver/node_equities.h"
#include "keldor/solver/node_query_result.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor/training/range_hands.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/game_node.h"
#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor {

// The actions of the node at the end of a path.
struct NodeActionList {
  std::int64_t player;  // -1 at a chance or terminal node
  NodeKind kind;
  std::vector<std::uint8_t> actionCodes;
  std::vector<std::uint32_t> amounts;
};

class NodeQuery {
 public:
  // The spot and the per-spot tables of the tree being queried; all must
  // outlive the query.
  NodeQuery(const PostFlopStartingGameState& state, const HandIndexMaps& maps,
            const HandStrengthTables& tables, const Isomorphism& isomorphism,
            const TwoPlusTwoAdapter& evaluator);

  // Walks from `node` along path[depth..]. `pot` is the pot at the start of
  // the current street and the street bets are each player's total bet on it.
  // A choice beyond a node's actions, or a card that deals no subtree, is
  // std::out_of_range.
  NodeWalkResult collectNodeHands(NodeQueryResult& oop, NodeQueryResult& ip, GameNode& node,
                                  std::span<const std::uint64_t> path, Board board,
                                  Board representativeBoard, std::uint64_t pot,
                                  std::uint64_t oopStreetBet, std::uint64_t ipStreetBet,
                                  std::uint64_t depth) const;

  // Fills everything but the reach of `record` from one player node.
  void fillNodeQueryResult(NodeQueryResult& record, PostFlopPlayerActionNode& node,
                           std::uint64_t pot, std::uint64_t oopStreetBet, std::uint64_t ipStreetBet,
                           const Board& board, const Board& representativeBoard,
                           const CombinationReach& oopReach, const CombinationReach& ipReach) const;

  // Renames results computed below the representative card to the suits of
  // the dealt card, for each record that holds a node's values.
  void permuteIsomorphicResults(NodeQueryResult& oop, NodeQueryResult& ip, const ChanceNode& node,
                                CardValue card, CardValue representative, const Board& board) const;

  // The actions of the node at the end of the path; none at a chance or
  // terminal node.
  NodeActionList collectNodeActions(GameNode& node, std::span<const std::uint64_t> path,
                                    Board board, Board representativeBoard,
                                    std::uint64_t depth) const;

 private:
  // One deal of a chance node along a path.
  struct Deal {
    CardValue card;
    CardValue representative;
    GameNode* child;
    Board board;
    Board representativeBoard;
  };

  Deal deal(const ChanceNode& node, std::uint64_t choice, const Board& board,
            const Board& representativeBoard) const;
  bool isRenamed(const Deal& deal) const;
  void renameReach(NodeQueryResult& oop, NodeQueryResult& ip, const ChanceNode& node,
                   const Deal& deal) const;
  const HandIndexMap& mapOf(std::uint64_t player) const;
  AlignedDynamicFixedArray<float> riverEvs(PostFlopPlayerActionNode& node, std::uint64_t pot,
                                           std::uint64_t oopStreetBet, std::uint64_t ipStreetBet,
                                           const Board& representativeBoard,
                                           const CombinationReach& opponentReach) const;

  const PostFlopStartingGameState& state_;
  const HandIndexMaps& maps_;
  const HandStrengthTables& tables_;
  const Isomorphism& isomorphism_;
  const TwoPlusTwoAdapter& evaluator_;
  NodeEquities equities_;
  // Per player, range index to combination index.
  std::array<std::vector<std::uint16_t>, 2> combinations_;
  RangeHands rangeHands_;
};

}  // namespace Keldor
