/*
 * Tracks the betting state of a post-flop hand while a game tree is built, and derives the legal
 * bet and raise amounts at each decision. A state starts with both players at the effective stack,
 * the starting pot and a padded board. afterAction copies it and applies a fold or a new
 * street-bet total. applyAction classifies the resulting child as a decision, a chance or a
 * terminal node and counts it. dealCard moves the street bets into the pot. legalBetSizes picks
 * the current street's sizes for the player to act and calls betSizes when no bet is faced, else
 * raiseSizes.
 */
#include "keldor/tree/active_game_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "keldor_engine.h"

namespace Keldor {

namespace {

// Players are indices 0 (OOP) and 1 (IP); each caller passes one of the two messages below as the
// text of the exception.
void requirePlayer(int player, const char* message) {
  if (player != 0 && player != 1) {
    throw std::invalid_argument(message);
  }
}

constexpr const char* ACTING_PLAYER_MESSAGE = "player must be OOP Player or IP Player.";
constexpr const char* READ_PLAYER_MESSAGE = "player must be a OOP Player or IP Player.";

// A chip amount from a double: negative sizes and NaN give 0 and amounts
// beyond the 64-bit range saturate, where a plain conversion would be
// undefined.
std::uint64_t toChips(double amount) {
  // Written as a negated comparison so that NaN, for which every comparison is false, also lands
  // here.
  if (!(amount > 0.0)) {
    return 0;
  }
  // This is 2^64; a double at or above it would not fit the conversion below.
  if (amount >= 18446744073709551616.0) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return static_cast<std::uint64_t>(amount);
}

// Sorting first puts duplicates side by side for std::unique, so {100, 50, 100} becomes {50, 100};
// a size clamped to the all-in thus does not repeat the explicit all-in.
void sortUnique(BetAmounts& amounts) {
  std::sort(amounts.begin(), amounts.end());
  amounts.erase(std::unique(amounts.begin(), amounts.end()), amounts.end());
}

// Street 0 flop, 1 turn, 2 river: the first empty board slot tells.
int streetOf(const Board& board) {
  // NUM_OF_CARDS marks an empty slot: three cards leave slot 3 empty, which is the flop.
  if (board[3] == NUM_OF_CARDS) {
    return 0;
  }
  return board[4] == NUM_OF_CARDS ? 1 : 2;
}

}  // namespace

// The node record keeps amounts in 32 bits: a spot whose final pot would not
// fit is refused before any amount of it could wrap.
void requireChipsFit(const PostFlopStartingGameState& spot) {
  const bool rakeCapFits = spot.rakeCap() <= static_cast<double>(KELDOR_MAX_CHIPS);
  if (!rakeCapFits || !keldor_chips_fit(spot.startingPot(), spot.effectiveStack(), 0)) {
    throw std::out_of_range("The spot's chip amounts do not fit the tree.");
  }
}

ActiveGameState::ActiveGameState(const PostFlopStartingGameState& startingState)
    : startingState_(&startingState),
      board_(paddedBoard(startingState.board())),
      stack_{startingState.effectiveStack(), startingState.effectiveStack()},
      pot_(startingState.startingPot()) {
  // The check runs after the members are set, so the constructor throws and no state exists for a
  // spot that does not fit.
  requireChipsFit(startingState);
}

std::uint64_t ActiveGameState::getStack(int player) const {
  requirePlayer(player, READ_PLAYER_MESSAGE);
  return stack_[player];
}

std::uint64_t ActiveGameState::getStreetBet(int player) const {
  requirePlayer(player, READ_PLAYER_MESSAGE);
  return streetBet_[player];
}

std::uint64_t ActiveGameState::getOpponentStreetBet(int player) const {
  requirePlayer(player, READ_PLAYER_MESSAGE);
  return streetBet_[1 - player];
}

void ActiveGameState::closeStreet() {
  // With turn and river both dealt nothing can follow, so the hand ends; otherwise a card is dealt
  // next.
  const bool boardComplete = board_[3] != NUM_OF_CARDS && board_[4] != NUM_OF_CARDS;
  nodeType_ = boardComplete ? TERMINAL : CHANCE;
}

void ActiveGameState::applyBetting(std::uint64_t amount, int player) {
  requirePlayer(player, ACTING_PLAYER_MESSAGE);
  // amount is the player's new total street bet, not the increment: with a stack of 200 and 20
  // already in, raising to 60 leaves 200 + 20 - 60 = 160. The amount must not exceed the stack
  // plus the current street bet.
  stack_[player] = stack_[player] + streetBet_[player] - amount;
  streetBet_[player] = amount;
  ++actionsThisStreet_;
  // Once both stacks are empty no later street can have a decision, so each dealCard closes its
  // street at once.
  if (stack_[0] == 0 && stack_[1] == 0) {
    bettingClosed_ = true;
  }
  bool streetEnds = false;
  if (!bettingClosed_) {
    if (nodeType_ == OOP_TO_ACT) {
      // OOP opens the street, so equal bets only close it once IP has bet.
      streetEnds = streetBet_[1] != 0 && streetBet_[1] == streetBet_[0];
      if (!streetEnds) {
        nodeType_ = IP_TO_ACT;
      }
    } else if (nodeType_ == IP_TO_ACT) {
      // IP matching OOP ends the street, either by checking behind (0 == 0) or by calling;
      // otherwise OOP must answer IP's bet.
      streetEnds = streetBet_[0] == streetBet_[1];
      if (!streetEnds) {
        nodeType_ = OOP_TO_ACT;
      }
    }
  }
  if (streetEnds || bettingClosed_) {
    closeStreet();
  }
}

void ActiveGameState::fold() {
  bettingClosed_ = true;
  closeStreet();
}

void ActiveGameState::dealCard(CardValue card) {
  // The turn slot fills first, then the river.
  board_[board_[3] == NUM_OF_CARDS ? 3 : 4] = card;
  pot_ += streetBet_[0] + streetBet_[1];
  streetBet_[0] = streetBet_[1] = 0;
  actionsThisStreet_ = 0;
  // With betting closed the remaining streets run out with no decisions: each deal goes straight
  // to the next chance or terminal node.
  if (bettingClosed_) {
    closeStreet();
  } else {
    nodeType_ = OOP_TO_ACT;
  }
}

ActiveGameState ActiveGameState::afterAction(int player, ActionType code,
                                             std::uint64_t amount) const {
  // Working on a copy leaves this state untouched, so several actions can branch from the same
  // parent.
  ActiveGameState next = *this;
  if (code == FOLD) {
    next.fold();
  } else {
    next.applyBetting(amount, player);
  }
  return next;
}

BuiltTreeStats ActiveGameState::applyAction(PostFlopPlayerActionNode* node,
                                            const ActiveGameState& state, int player,
                                            ActionType code, std::uint64_t amount, int nextPlayer,
                                            bool estimateOnly) {
  requirePlayer(player, ACTING_PLAYER_MESSAGE);
  const ActiveGameState child = state.afterAction(player, code, amount);
  BuiltTreeStats stats;
  switch (child.nodeType()) {
    case OOP_TO_ACT:
    case IP_TO_ACT:
      // With estimateOnly the child is only counted, not added; exactly one of the three counters
      // is set to 1.
      if (!estimateOnly) {
        node->addActionChild(code, amount, static_cast<std::uint8_t>(nextPlayer));
      }
      stats.actionNodes.store(1, std::memory_order_relaxed);
      break;
    case CHANCE:
      if (!estimateOnly) {
        node->addChanceChild(code, amount, child.turnDealt());
      }
      stats.chanceNodes.store(1, std::memory_order_relaxed);
      break;
    default:
      if (!estimateOnly) {
        node->addTerminalChild(code, amount);
      }
      stats.terminalNodes.store(1, std::memory_order_relaxed);
      break;
  }
  return stats;
}

BetAmounts ActiveGameState::legalBetSizes(std::pmr::memory_resource* scratch) const {
  if (nodeType_ != OOP_TO_ACT && nodeType_ != IP_TO_ACT) {
    throw std::runtime_error("Current node type must be for oop player or ip player.");
  }
  // The node type doubles as the player index, which getOpponentStreetBet requires to be 0 or 1.
  const int player = nodeType_;
  const StreetSizes& sizes = startingState_->streetSizes(player, streetOf(board_));
  const std::uint64_t facingBet = getOpponentStreetBet(player);
  if (facingBet == 0) {
    return betSizes(sizes.bets, sizes.allIn, stack_[player], streetBet_[player], scratch);
  }
  return raiseSizes(sizes.raises, sizes.allIn, stack_[player], streetBet_[player], facingBet,
                    scratch);
}

// Two sizes whose pot-plus-size totals lie closer than the merging threshold
// would give the same play, so the smaller one is dropped; the scan restarts
// after every drop until no pair is that close.
ActiveGameState::Fractions ActiveGameState::sortedMergedFractions(
    std::span<const double> fractions, std::pmr::memory_resource* scratch) const {
  Fractions sorted(fractions.begin(), fractions.end(), scratch);
  std::sort(sorted.begin(), sorted.end());
  const double mergingThreshold = startingState_->mergingThreshold();
  if (!(mergingThreshold > 0.0)) {
    return sorted;
  }
  // The scaling cancels, leaving mergingThreshold + 1. With 0.1 this is 1.1, and fractions 0.5 and
  // 0.6 give (60 + 100) / (50 + 100) ≈ 1.067 < 1.1, so 0.5 is dropped.
  const double threshold = mergingThreshold * 100 * 0.01 + 1;
  bool erased = true;
  while (erased) {
    erased = false;
    // The scan compares each size, from the largest down, with every smaller size; it stops at the
    // first erase because the indices shift.
    for (std::size_t i = sorted.size(); i-- > 1 && !erased;) {
      for (std::size_t j = i; j-- > 0;) {
        if (threshold > (sorted[i] * 100 + 100) / (sorted[j] * 100 + 100)) {
          sorted.erase(sorted.begin() + static_cast<std::ptrdiff_t>(j));
          erased = true;
          break;
        }
      }
    }
  }
  return sorted;
}

bool ActiveGameState::reachesAllInThreshold(std::uint64_t amount) const {
  const double allInThreshold = startingState_->allInThreshold();
  // A threshold of 0 turns this off. With a stack of 200 and a threshold of 0.67, any amount of
  // 134 or more becomes the all-in.
  return allInThreshold > 0.0 &&
         static_cast<double>(amount) >=
             static_cast<double>(startingState_->effectiveStack()) * allInThreshold;
}

BetAmounts ActiveGameState::betSizes(std::span<const double> fractions, bool allIn,
                                     std::uint64_t stack, std::uint64_t ownBet,
                                     std::pmr::memory_resource* scratch) const {
  // maximum is the largest total street bet: the chips left plus those already put in this street.
  const std::uint64_t maximum = stack + ownBet;
  BetAmounts amounts(scratch);
  for (const double fraction : sortedMergedFractions(fractions, scratch)) {
    // A pot of 100 and a fraction of 0.75 give 75; a size that rounds to 0 still bets 1 chip.
    std::uint64_t amount = toChips(std::round(static_cast<double>(pot_) * fraction));
    amount = std::max<std::uint64_t>(amount, 1);
    if (amount > maximum || reachesAllInThreshold(amount)) {
      amount = maximum;
    }
    amounts.push_back(amount);
  }
  if (allIn) {
    amounts.push_back(maximum);
  }
  sortUnique(amounts);
  return amounts;
}

// A raise is the facing bet plus a fraction of the pot after calling it.
BetAmounts ActiveGameState::raiseSizes(std::span<const double> fractions, bool allIn,
                                       std::uint64_t stack, std::uint64_t ownBet,
                                       std::uint64_t facingBet,
                                       std::pmr::memory_resource* scratch) const {
  const std::uint64_t maximum = stack + ownBet;
  // Facing 50 with nothing in yet, the smallest raise is to 100.
  const std::uint64_t minimumRaise = 2 * facingBet - ownBet;
  const std::uint64_t maxActions = startingState_->maxNumberOfActions();
  // A maximum of 5 actions gives a cap of 3, so after 4 actions this street only the all-in
  // remains; a maximum of 0 means no cap.
  const std::uint64_t raiseCap = maxActions >= 4 ? maxActions - 2 : 1;
  BetAmounts amounts(scratch);
  // A facing bet that already covers the whole stack leaves no raise, only calling or folding.
  if (facingBet >= maximum) {
    return amounts;
  }
  if (maxActions != 0 && actionsThisStreet_ > raiseCap) {
    amounts.push_back(maximum);
    return amounts;
  }
  // pot_ holds the pot from before this street, so with a pot of 100 and a facing bet of 50 it is
  // 200; a fraction of 1.0 then raises to 250.
  const auto potAfterCall = static_cast<double>(pot_ + 2 * facingBet);
  for (const double fraction : sortedMergedFractions(fractions, scratch)) {
    std::uint64_t amount = toChips(potAfterCall * fraction + static_cast<double>(facingBet));
    amount = std::max(amount, minimumRaise);
    if (amount > maximum || reachesAllInThreshold(amount)) {
      amount = maximum;
    }
    // An amount equal to the facing bet would be a call, not a raise.
    if (amount != facingBet) {
      amounts.push_back(amount);
    }
  }
  if (allIn) {
    amounts.push_back(maximum);
  }
  sortUnique(amounts);
  return amounts;
}

}  // namespace Keldor
