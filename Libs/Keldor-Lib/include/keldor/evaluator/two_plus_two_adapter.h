#pragma once
// The hand evaluator behind one large look-up table.
//
// The rank table is a state machine over canonical card sets (identifiers, see
// hand_id.h): every state has 53 slots, so the rank of five, six or seven cards
// is found by chaining one table read per card, with no arithmetic between:
//
//   p = handRanks[53 + h1]; p = handRanks[p + h2]; p = handRanks[p + b] per board card
//
// After seven cards p is the rank value (hand_rank_value.h); after five or six
// the rank value is handRanks[p]. The order of the cards does not matter.
// A state s is 53 * (i + 1) for the identifier at index i; the empty set's
// state is 53. Slot s + c holds the state of the set with card c added (53 when
// c repeats a card or would make five of a rank), or the rank value of the
// seven-card set (0 for an impossible one); slot s holds the set's own rank
// value for five and six cards and 0 for fewer.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keldor/evaluator/hand_evaluator_abstract_adapter.h"
#include "keldor/evaluator/hand_id.h"
#include "keldor/evaluator/straight_tables.h"
#include "keldor/evaluator/zeroed_array.h"

namespace Keldor {

class IdHashTable;

// The slice of identifier-table indices that one fill thread handles.
struct IdRange {
  std::uint32_t begin;
  std::uint32_t end;

  bool operator==(const IdRange&) const = default;
};

// Equal blocks for threads 0..threadCount-1, the last one taking the remainder.
IdRange fillThreadRange(std::uint64_t threadCount, std::uint64_t thread);

class TwoPlusTwoAdapter final : public HandEvaluatorAbstractAdapter {
 public:
  // Identifiers reachable from the empty set by adding up to six cards, the
  // empty set included. The identifier table has one entry more, which stays 0
  // and ends the walks over it; the rank table has one state per identifier
  // after the 53 unused entries 0..52.
  static constexpr std::uint32_t ID_COUNT = 612'977;
  static constexpr std::uint32_t ID_TABLE_SIZE = ID_COUNT + 1;
  static constexpr std::size_t SLOTS_PER_STATE = 53;
  static constexpr std::size_t HAND_RANKS_SIZE = SLOTS_PER_STATE * ID_TABLE_SIZE;  // 32,487,834
  static constexpr std::int32_t EMPTY_SET_STATE = 53;
  // The progress count once generation has ended: one per identifier-table
  // entry for the identifier step and again for the fill.
  static constexpr std::uint32_t GENERATION_PROGRESS = 2 * ID_TABLE_SIZE;

  TwoPlusTwoAdapter();
  TwoPlusTwoAdapter(const TwoPlusTwoAdapter&) = delete;
  TwoPlusTwoAdapter& operator=(const TwoPlusTwoAdapter&) = delete;
  ~TwoPlusTwoAdapter() override = default;

  HandStrengthsResult handStrengthsOnBoard(
      const std::array<std::uint16_t, MAX_SHOWDOWN_HANDS>& hands, const Board& board,
      bool classify) const override;

  // File forms, both little-endian without a header: the rank table as raw
  // signed 32-bit entries; the identifiers as raw unsigned 64-bit values in a
  // bare Brotli stream.
  void saveHandRanks(const std::string& path) const override;
  void saveIds(const std::string& path) const override;
  void loadHandRanks(const std::string& path) override;
  void loadIds(const std::string& path) override;

  // Builds every table: the identifiers (loaded from path, or generated on one
  // thread when that fails), the rank table on threadCount threads, its damage
  // check, then the straight tables. Prints the timing lines.
  void generateTables(std::uint64_t threadCount, const std::string& path);

  // Damage check: CRC-32 of the low byte of every rank-table entry against the
  // checksum of a correctly generated table.
  bool verifyHandRanks() const;

  // Generator steps.
  void generateIds(std::uint64_t start, std::uint64_t end);
  void fillHandRanks(std::uint64_t threadCount);
  std::uint32_t findId(HandId id, std::uint32_t count);

  const std::int32_t* handRanks() const { return handRanks_.get(); }
  const HandId* ids() const { return ids_.get(); }
  const StraightTables& straightTables() const { return straightTables_; }
  bool tablesReady() const { return tablesReady_ != 0; }
  std::uint32_t idCount() const { return idCount_.load(); }
  std::int64_t maxId() const { return maxId_; }
  std::uint32_t progress() const { return progress_.load(std::memory_order_relaxed); }

 private:
  IdHashTable indexIds() const;
  void fillRange(IdRange range, const IdHashTable& positions);
  void appendSorted(const std::vector<HandId>& sorted);

  ZeroedArray<std::int32_t> handRanks_;
  ZeroedArray<HandId> ids_;
  std::uint8_t tablesReady_ = 0;
  std::atomic<std::uint32_t> idCount_{1};
  std::int64_t maxId_ = 0;
  std::atomic<std::uint32_t> progress_{0};
  StraightTables straightTables_;
};

}  // namespace Keldor
