#include "keldor/evaluator/straight_tables.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace Keldor {

namespace {

constexpr int LOW_ACE = 0;
constexpr int ACE = 13;
constexpr int NO_TOP = -1;

double secondsSince(std::chrono::steady_clock::time_point start,
                    std::chrono::steady_clock::time_point end) {
  return static_cast<double>(std::chrono::nanoseconds(end - start).count()) / 1e9;
}

void markWithMirror(RankPresence& presence, int index) {
  presence[index] = 1;
  if (index == LOW_ACE || index == ACE) {
    presence[LOW_ACE] = 1;
    presence[ACE] = 1;
  }
}

// Highest index of the first run of five or more present indices; with at most
// seven cards there is only one such run. A wheel has top 4.
int straightTop(const RankPresence& presence) {
  int run = 0;
  for (int k = 0; k <= ACE; ++k) {
    if (presence[k] != 0) {
      ++run;
      continue;
    }
    if (run >= 5) {
      return k - 1;
    }
    run = 0;
  }
  return run >= 5 ? ACE : NO_TOP;
}

bool hasFiveInARow(const RankPresence& presence) {
  return straightTop(presence) != NO_TOP;
}

// For every pair of hole ranks (i, j), how the straight they make ranks among
// the straights any pair could make on this board. A hand that only plays a
// straight lying on the board gets that straight's top.
void fillStraightTypeMatrix(const RankPresence& board, std::uint8_t* matrix) {
  std::array<int, StraightTables::HOLE_RANK_PAIRS> tops{};
  int highest = NO_TOP;
  int lowest = 127;
  for (int i = 0; i <= ACE; ++i) {
    for (int j = 0; j <= ACE; ++j) {
      RankPresence withHand = board;
      markWithMirror(withHand, i);
      markWithMirror(withHand, j);
      const int top = straightTop(withHand);
      tops[i * 14 + j] = top;
      if (top != NO_TOP) {
        highest = std::max(highest, top);
        lowest = std::min(lowest, top);
      }
    }
  }
  for (std::size_t cell = 0; cell < tops.size(); ++cell) {
    const int top = tops[cell];
    if (top == highest) {
      matrix[cell] = NUT_STRAIGHT;
    } else if (top == lowest) {
      matrix[cell] = BOTTOM_STRAIGHT;
    } else if (top == NO_TOP) {
      matrix[cell] = NO_STRAIGHT;
    } else {
      matrix[cell] = MIDDLE_STRAIGHT;
    }
  }
}

// Index 0 and index 13 are tried as separate outs: ace-to-four only has the
// five, deuce-to-five has the low ace and the six.
StraightDrawType drawTypeOf(const RankPresence& presence) {
  if (hasFiveInARow(presence)) {
    return NO_STRAIGHT_DRAW;
  }
  std::vector<int> outs;
  int run = 0;
  int pastRun = 255;  // the index just above a run of five counting outs
  for (int r = 0; r <= ACE; ++r) {
    if (presence[r] != 0) {
      ++run;
      continue;
    }
    if (run >= 5) {
      pastRun = r;
    }
    run = 0;
    RankPresence withOut = presence;
    withOut[r] = 1;
    if (hasFiveInARow(withOut)) {
      outs.push_back(r);
      ++run;
    }
  }
  if (!outs.empty() && outs.back() == ACE) {
    pastRun = ACE;
  }
  switch (outs.size()) {
    case 0:
      return NO_STRAIGHT_DRAW;
    case 1:
      return GUTSHOT;
    case 2:
      return outs[0] == pastRun - 5 && outs[1] == pastRun ? OPEN_ENDED : DOUBLE_GUTSHOT;
    default:
      throw std::runtime_error("An error has occurred.");
  }
}

// Calls visit with the presence array (ace mirrored) of every set of
// rankCount distinct ranks.
template <typename Visit>
void forEachRankSet(int rankCount, Visit visit) {
  std::array<std::uint8_t, 13> pattern{};
  std::fill(pattern.end() - rankCount, pattern.end(), 1);
  do {
    RankPresence presence{};
    std::copy(pattern.begin(), pattern.end(), presence.begin() + 1);
    presence[LOW_ACE] = presence[ACE];
    visit(presence);
  } while (std::next_permutation(pattern.begin(), pattern.end()));
}

}  // namespace

StraightTables::StraightTables()
    : straightTypes_(makeZeroedArray<std::uint8_t>(STRAIGHT_TYPE_MASKS * HOLE_RANK_PAIRS)),
      drawTypes_(makeZeroedArray<std::uint8_t>(DRAW_TYPE_MASKS)) {}

void StraightTables::generate() {
  const auto t0 = std::chrono::steady_clock::now();
  for (int rankCount = 3; rankCount <= 5; ++rankCount) {
    forEachRankSet(rankCount, [this](const RankPresence& board) {
      fillStraightTypeMatrix(board, &straightTypes_[rankMask(board) * HOLE_RANK_PAIRS]);
    });
  }
  const auto t1 = std::chrono::steady_clock::now();
  const auto t2 = std::chrono::steady_clock::now();
  for (int rankCount = 4; rankCount <= 6; ++rankCount) {
    forEachRankSet(rankCount, [this](const RankPresence& presence) {
      drawTypes_[rankMask(presence)] = drawTypeOf(presence);
    });
  }
  const auto t3 = std::chrono::steady_clock::now();
  std::cout << "Straight First Loop Time: " << secondsSince(t0, t1) << " seconds\n";
  std::cout << "Straight Second Loop Time: " << secondsSince(t2, t3) << " seconds\n";
  ready_ = 1;
}

void StraightTables::requireReady() const {
  if (ready_ == 0) {
    throw std::runtime_error(
        "You must generate the look up tables before trying to look up values.");
  }
}

std::uint8_t StraightTables::straightType(const RankPresence& board, CardValue card1,
                                          CardValue card2) const {
  requireReady();
  // Anything but two different real cards would also index outside the matrix.
  if (card1 == card2 || !isCard(card1) || !isCard(card2)) {
    throw std::invalid_argument("The two cards of hand cannot be the same.");
  }
  const std::uint32_t mask = rankMask(board);
  if (mask >= STRAIGHT_TYPE_MASKS) {
    throw std::invalid_argument("Hash is too large, input board must be wrong.");
  }
  const std::uint8_t type =
      straightTypes_[mask * HOLE_RANK_PAIRS + getRank(card1) * 14 + getRank(card2)];
  if (type != NUT_STRAIGHT && type != MIDDLE_STRAIGHT && type != BOTTOM_STRAIGHT &&
      type != NO_STRAIGHT) {
    throw std::invalid_argument(
        "The board you have entered is not valid, make sure aces are counted twice.");
  }
  return type;
}

StraightDrawType StraightTables::straightDrawType(const RankPresence& presence) const {
  requireReady();
  const std::uint32_t mask = rankMask(presence);
  if (mask >= DRAW_TYPE_MASKS) {
    throw std::invalid_argument("Hash is too large, input board must be wrong.");
  }
  return static_cast<StraightDrawType>(drawTypes_[mask]);
}

std::uint32_t StraightTables::rankMask(const RankPresence& presence) {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < presence.size(); ++i) {
    if (presence[i] != 0) {
      mask |= std::uint32_t{1} << i;
    }
  }
  return mask;
}

}  // namespace Keldor
