#include "keldor/evaluator/two_plus_two_adapter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

#include "keldor/evaluator/hand_rank_value.h"
#include "keldor/evaluator/hand_strength_classifier.h"
#include "keldor/evaluator/id_hash_table.h"
#include "keldor/evaluator/low_byte_crc32.h"

namespace Keldor {

namespace {

// Checksum of a correctly generated rank table (low byte of every entry).
constexpr std::uint32_t EXPECTED_HAND_RANKS_CRC = 0x4469C57B;

constexpr CardValue FIRST_CARD = 1;
constexpr CardValue LAST_CARD = 52;
constexpr int SEVEN_CARDS = 7;

double secondsSince(std::chrono::steady_clock::time_point start,
                    std::chrono::steady_clock::time_point end) {
  return static_cast<double>(std::chrono::nanoseconds(end - start).count()) / 1e9;
}

// Raised before an access outside the identifier table, or before a damaged
// table would grow past the identifiers there are (the spare entry stays 0).
[[noreturn]] void throwOutOfRange() {
  throw std::out_of_range("Index is out of range.");
}

struct SearchResult {
  std::uint32_t position;
  bool found;
};

// The identifier search of the generator: with ids[low] < id < ids[high] kept
// true, it ends on the position where a missing id belongs.
SearchResult searchId(const HandId* ids, std::uint32_t count, HandId id) {
  std::uint32_t low = 0;
  std::uint32_t high = count - 1;
  while (high - low > 1) {
    const std::uint32_t mid = (low + high + 1) / 2;
    if (ids[mid] > id) {
      high = mid;
    } else if (ids[mid] < id) {
      low = mid;
    } else {
      return {mid, true};
    }
  }
  return {high, ids[high] == id};
}

// The successors of one identifier by the cards from firstCard on (the rest
// stay 0), all computed before any is looked up so that their hash slots can
// be prefetched together.
std::array<HandId, LAST_CARD + 1> successorsOf(const IdSuccessors& successors,
                                               const IdHashTable& table,
                                               CardValue firstCard = FIRST_CARD) {
  std::array<HandId, LAST_CARD + 1> ids{};
  for (CardValue card = firstCard; card <= LAST_CARD; ++card) {
    ids[card] = successors.successor(card);
    table.prefetch(ids[card]);
  }
  return ids;
}

// The state of a set with at most six cards: 53 for an impossible one, 0 (which
// the damage check then rejects) for one missing from a damaged identifier table.
std::int32_t stateOf(HandId id, const IdHashTable& positions) {
  if (id == 0) {
    return TwoPlusTwoAdapter::EMPTY_SET_STATE;
  }
  const std::uint32_t position = positions.find(id);
  if (position == IdHashTable::NOT_FOUND) {
    return 0;
  }
  return static_cast<std::int32_t>(TwoPlusTwoAdapter::SLOTS_PER_STATE * (position + 1));
}

// The lowest card whose byte is above every card byte of the identifier.
CardValue firstCardAbove(HandId id) {
  const int largest = static_cast<int>(id & 0xFF);
  return largest == 0 ? FIRST_CARD
                      : static_cast<CardValue>(((largest >> 4) - 1) * 4 + (largest & 0x0F) + 1);
}

}  // namespace

IdRange fillThreadRange(std::uint64_t threadCount, std::uint64_t thread) {
  const std::uint64_t block = TwoPlusTwoAdapter::ID_TABLE_SIZE / threadCount;
  const std::uint64_t end =
      thread + 1 == threadCount ? TwoPlusTwoAdapter::ID_TABLE_SIZE : block * (thread + 1);
  return {static_cast<std::uint32_t>(block * thread), static_cast<std::uint32_t>(end)};
}

TwoPlusTwoAdapter::TwoPlusTwoAdapter()
    : handRanks_(makeZeroedArray<std::int32_t>(HAND_RANKS_SIZE)),
      ids_(makeZeroedArray<HandId>(ID_TABLE_SIZE)) {}

void TwoPlusTwoAdapter::generateTables(std::uint64_t threadCount, const std::string& path) {
  const auto t0 = std::chrono::steady_clock::now();
  try {
    loadIds(path);
  } catch (...) {
    generateIds(0, ID_TABLE_SIZE);
  }
  const auto t1 = std::chrono::steady_clock::now();
  const auto t2 = std::chrono::steady_clock::now();
  fillHandRanks(threadCount);
  const auto t3 = std::chrono::steady_clock::now();
  if (!verifyHandRanks()) {
    throw std::runtime_error("Table is corrupt.");
  }
  std::cout << "First Loop Time: " << secondsSince(t0, t1) << " seconds\n";
  std::cout << "Second Loop Time: " << secondsSince(t2, t3) << " seconds\n";
  straightTables_.generate();
  tablesReady_ = 1;
  progress_ = GENERATION_PROGRESS;
}

bool TwoPlusTwoAdapter::verifyHandRanks() const {
  return lowByteCrc32(std::span<const std::int32_t>(handRanks_.get(), HAND_RANKS_SIZE)) ==
         EXPECTED_HAND_RANKS_CRC;
}

// Breadth-first expansion from the empty set. Identifiers of larger sets are
// larger numbers, so new sets always land after the one being expanded, and in
// practice above the table's largest identifier. Those are gathered in a hash
// set (most sets are reached from several smaller ones) and appended, sorted,
// when the walk reaches the end of the table: the same table as inserting them
// one at a time, without moving the table on every insert.
void TwoPlusTwoAdapter::generateIds(std::uint64_t start, std::uint64_t end) {
  if (start > ID_TABLE_SIZE - 1 || end > ID_TABLE_SIZE) {
    throw std::invalid_argument("Parameters exceed limits.");
  }
  // Identifiers already appended are at most the table's largest, below every
  // identifier that gets into the set later, so the set keeps them: it never
  // needs clearing and never holds more than the table.
  IdHashTable seen(ID_COUNT);
  std::vector<HandId> pending;
  const auto appendPending = [&] {
    std::sort(pending.begin(), pending.end());
    appendSorted(pending);
    pending.clear();
  };
  // When every identifier gets expanded, a set is only built from the set
  // without its highest card, which is in the table too: building it from its
  // other subsets would only give the same identifier again.
  const bool everyIdentifier = start == 0 && end >= ID_COUNT;
  for (std::uint64_t i = start; i < end; ++i) {
    if (i == idCount_) {
      appendPending();
    }
    if (i != 0 && ids_[i] == 0) {
      break;
    }
    const IdSuccessors successors(ids_[i]);
    if (successors.count() < SEVEN_CARDS) {
      const CardValue firstCard = everyIdentifier ? firstCardAbove(ids_[i]) : FIRST_CARD;
      for (const HandId id : successorsOf(successors, seen, firstCard)) {
        const HandId largest = ids_[idCount_ - 1];
        if (id > largest) {
          if (seen.insert(id, 0)) {
            pending.push_back(id);
          }
        } else if (id != 0 && id < largest) {
          findId(id, idCount_);
        }
      }
    }
    ++progress_;
  }
  appendPending();
}

void TwoPlusTwoAdapter::appendSorted(const std::vector<HandId>& sorted) {
  if (sorted.empty()) {
    return;
  }
  if (idCount_ + sorted.size() > ID_COUNT) {
    throwOutOfRange();
  }
  std::copy(sorted.begin(), sorted.end(), ids_.get() + idCount_);
  idCount_ += static_cast<std::uint32_t>(sorted.size());
  maxId_ = static_cast<std::int64_t>(sorted.back());
}

std::uint32_t TwoPlusTwoAdapter::findId(HandId id, std::uint32_t count) {
  if (id == 0) {
    return 0;
  }
  if (count == 0 || count > idCount_) {
    throwOutOfRange();
  }
  const SearchResult result = searchId(ids_.get(), count, id);
  if (result.found) {
    return result.position;
  }
  if (idCount_ >= ID_COUNT) {
    throwOutOfRange();
  }
  std::copy_backward(ids_.get() + result.position, ids_.get() + idCount_,
                     ids_.get() + idCount_ + 1);
  ids_[result.position] = id;
  ++idCount_;
  return result.position;
}

void TwoPlusTwoAdapter::fillHandRanks(std::uint64_t threadCount) {
  if (threadCount == 0) {
    throw std::runtime_error("Thread count must be above 0.");
  }
  const IdHashTable positions = indexIds();
  std::vector<std::thread> threads;
  threads.reserve(threadCount);
  const auto joinAll = [&threads] {
    for (std::thread& thread : threads) {
      thread.join();
    }
  };
  try {
    for (std::uint64_t thread = 0; thread < threadCount; ++thread) {
      const IdRange range = fillThreadRange(threadCount, thread);
      threads.emplace_back([this, range, &positions] { fillRange(range, positions); });
    }
  } catch (...) {
    joinAll();
    throw;
  }
  joinAll();
}

IdHashTable TwoPlusTwoAdapter::indexIds() const {
  IdHashTable positions(idCount_);
  for (std::uint32_t i = 1; i < idCount_; ++i) {
    positions.insert(ids_[i], i);
  }
  return positions;
}

// Every thread writes only the slots of its own identifiers, so no lock is needed.
void TwoPlusTwoAdapter::fillRange(IdRange range, const IdHashTable& positions) {
  for (std::uint32_t i = range.begin; i < range.end; ++i) {
    if (i != 0 && ids_[i] == 0) {
      break;
    }
    const IdSuccessors successors(ids_[i]);
    std::int32_t* const slots = &handRanks_[SLOTS_PER_STATE * (i + 1)];
    if (successors.count() < SEVEN_CARDS) {
      const auto next = successorsOf(successors, positions);
      for (CardValue card = FIRST_CARD; card <= LAST_CARD; ++card) {
        slots[card] = stateOf(next[card], positions);
      }
    } else {
      for (CardValue card = FIRST_CARD; card <= LAST_CARD; ++card) {
        slots[card] = successors.successorRankValue(card);
      }
    }
    if (successors.count() >= 6) {
      slots[0] = evaluateId(ids_[i]);
    }
    progress_.fetch_add(1, std::memory_order_relaxed);
  }
}

// Hands that cannot be dealt with this board (a missing or unknown card, two
// equal cards, a card of the board) are skipped like empty seats: walking them
// would give no rank value.
HandStrengthsResult TwoPlusTwoAdapter::handStrengthsOnBoard(
    const std::array<std::uint16_t, MAX_SHOWDOWN_HANDS>& hands, const Board& board,
    bool classify) const {
  const auto onBoard = [&board](CardValue card) {
    return std::find(board.begin(), board.end(), card) != board.end();
  };
  if (!std::all_of(board.begin(), board.end(), isCard) || boardHasDuplicates(board)) {
    throw std::invalid_argument("board must contain 5 valid CardValue's.");
  }
  std::int32_t boardState = EMPTY_SET_STATE;
  for (const CardValue card : board) {
    boardState = handRanks_[boardState + card];
  }
  const std::int32_t boardValue = handRanks_[boardState];
  HandStrengthsResult result;
  std::int32_t best = 0;
  for (std::size_t i = 0; i < MAX_SHOWDOWN_HANDS; ++i) {
    const HoleCards hand{static_cast<CardValue>(hands[i] & 0xFF),
                         static_cast<CardValue>(hands[i] >> 8)};
    if (!isCard(hand[0]) || !isCard(hand[1]) || hand[0] == hand[1] || onBoard(hand[0]) ||
        onBoard(hand[1])) {
      continue;
    }
    std::int32_t value = handRanks_[EMPTY_SET_STATE + hand[0]];
    value = handRanks_[value + hand[1]];
    for (const CardValue card : board) {
      value = handRanks_[value + card];
    }
    if (value > best) {
      best = value;
      result.winnerCount = 0;
    }
    if (value == best) {
      result.winners[result.winnerCount++] = static_cast<std::uint8_t>(i);
    }
    if (classify) {
      result.classifications[i] = classifyHandStrength(
          *this, rankValueCategory(value), rankValueIndex(value), rankValueCategory(boardValue),
          rankValueIndex(boardValue), hand, board);
    }
  }
  return result;
}

}  // namespace Keldor
