#pragma once
// The betting state the tree builder carries down the tree: who acts (or
// whether a card is dealt or the hand is over), the board dealt so far, the
// stacks, the pot at the start of the street and both players' bets on it.
// From it follow the transitions of every action and deal, and the chip
// amounts of the bets and raises the acting player may make.
//
// The state refers to the spot it was made from instead of copying it: one
// state is copied per node, so a copy must stay a few plain words and never
// allocate. The spot must outlive every state made from it.
//
// Size lists are computed into a caller-supplied memory resource, so that the
// builder can keep them on its stack.

#include <cstdint>
#include <memory_resource>
#include <span>
#include <vector>

#include "keldor/cards/cards.h"
#include "keldor/tree/action_type.h"
#include "keldor/tree/built_tree_stats.h"
#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor {

// Street totals in chips, ascending.
using BetAmounts = std::pmr::vector<std::uint64_t>;

// std::out_of_range when a tree cannot hold the spot's chip amounts: its final
// pot (starting pot plus both stacks) or its rake cap is above
// KELDOR_MAX_CHIPS. Within that, no amount of the tree wraps.
void requireChipsFit(const PostFlopStartingGameState& spot);

class ActiveGameState {
 public:
  static constexpr int OOP_TO_ACT = 0;
  static constexpr int IP_TO_ACT = 1;
  static constexpr int CHANCE = 2;
  static constexpr int TERMINAL = 3;

  // OOP to act with both stacks at the effective stack, the starting pot, no
  // bets, and the spot's board in the first slots. std::out_of_range for more
  // than five cards, and for chip amounts a tree cannot hold (a final pot or
  // rake cap above KELDOR_MAX_CHIPS).
  explicit ActiveGameState(const PostFlopStartingGameState& startingState);
  // A state must not outlive its spot.
  explicit ActiveGameState(PostFlopStartingGameState&&) = delete;

  int nodeType() const { return nodeType_; }
  const PostFlopStartingGameState& startingState() const { return *startingState_; }
  const Board& board() const { return board_; }
  std::uint64_t pot() const { return pot_; }
  std::uint64_t actionsThisStreet() const { return actionsThisStreet_; }
  bool bettingClosed() const { return bettingClosed_; }
  bool turnDealt() const { return board_[3] != NUM_OF_CARDS; }

  std::uint64_t getStack(int player) const;
  std::uint64_t getStreetBet(int player) const;
  std::uint64_t getOpponentStreetBet(int player) const;
  // The street total that puts all of the player's chips in.
  std::uint64_t maximumTotal(int player) const { return getStack(player) + getStreetBet(player); }

  // A check (amount 0), call, bet or raise: `amount` is the player's new
  // street total.
  void applyBetting(std::uint64_t amount, int player);
  void fold();
  void dealCard(CardValue card);
  // A copy of this state after the player's action.
  ActiveGameState afterAction(int player, ActionType code, std::uint64_t amount) const;

  // Applies the action to a copy of `state` and, unless estimating, adds the
  // child of the resulting kind to `node`; counts that child.
  static BuiltTreeStats applyAction(PostFlopPlayerActionNode* node, const ActiveGameState& state,
                                    int player, ActionType code, std::uint64_t amount,
                                    int nextPlayer, bool estimateOnly);

  // The bets (no facing bet) or raises of the player to act from the size
  // group of its street.
  BetAmounts legalBetSizes(
      std::pmr::memory_resource* scratch = std::pmr::get_default_resource()) const;
  BetAmounts betSizes(std::span<const double> fractions, bool allIn, std::uint64_t stack,
                      std::uint64_t ownBet,
                      std::pmr::memory_resource* scratch = std::pmr::get_default_resource()) const;
  BetAmounts raiseSizes(
      std::span<const double> fractions, bool allIn, std::uint64_t stack, std::uint64_t ownBet,
      std::uint64_t facingBet,
      std::pmr::memory_resource* scratch = std::pmr::get_default_resource()) const;

 private:
  using Fractions = std::pmr::vector<double>;

  Fractions sortedMergedFractions(std::span<const double> fractions,
                                  std::pmr::memory_resource* scratch) const;
  bool reachesAllInThreshold(std::uint64_t amount) const;
  void closeStreet();

  int nodeType_ = OOP_TO_ACT;
  const PostFlopStartingGameState* startingState_;
  Board board_;
  std::uint64_t stack_[2];
  std::uint64_t pot_;
  std::uint64_t streetBet_[2] = {0, 0};
  std::uint64_t actionsThisStreet_ = 0;
  bool bettingClosed_ = false;
};

}  // namespace Keldor
