#include "keldor/training/hand_strength_tables.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include <tbb/parallel_for.h>

namespace Keldor {
namespace {

constexpr std::uint64_t NUM_OF_PLAYERS = 2;
constexpr std::uint64_t NUM_OF_CARD_VALUES = 52;
constexpr std::uint64_t NUM_OF_LISTS = NUM_OF_PLAYERS * NUM_OF_CARD_VALUES * NUM_OF_CARD_VALUES;

// The rank table stores category x 4096 + index; strengths drop the 4096 so
// that the weakest real hand is 1.
constexpr std::int32_t STRENGTH_OFFSET = 4096;
// Every walk of the rank table starts at the state of the empty card set.
constexpr std::int32_t EMPTY_SET_STATE = 53;

void checkCardsValid(CardValue card1, CardValue card2) {
  if (!isCard(card1) || !isCard(card2)) {
    throw std::invalid_argument("Input cards are not valid.");
  }
}

Board boardOf(const PostFlopStartingGameState& state) {
  return paddedBoard(state.board());
}

bool blockedBy(const Board& board, const RangeEntry& entry) {
  return std::ranges::any_of(
      board, [&](CardValue card) { return card == entry.card1 || card == entry.card2; });
}

HandIndexMap buildHandIndexMap(const std::vector<RangeEntry>& range, const Board& board) {
  HandIndexMap map = filledHandIndexMap(NOT_IN_RANGE);
  std::int16_t position = 0;
  for (const RangeEntry& entry : range) {
    checkCardsValid(entry.card1, entry.card2);
    if (!blockedBy(board, entry)) {
      map[combinationIndex(entry.card1, entry.card2)] = position++;
    }
  }
  return map;
}

// Sort keys of the combinations that survive one (turn, river) pair: the
// strength as an unsigned 32-bit value above the combination index, so that
// equal strengths keep ascending combination order. Returns the key count.
std::uint64_t sortedKeys(std::span<std::uint64_t, NUM_OF_COMBINATIONS> keys,
                         std::span<const std::uint16_t> candidates,
                         std::span<const std::int32_t, NUM_OF_COMBINATIONS> turnStates,
                         std::span<const std::int32_t> handRanks, CardValue turn, CardValue river) {
  std::uint64_t count = 0;
  for (const std::uint16_t handIndex : candidates) {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
    if (holdsCard(cards, turn) || holdsCard(cards, river)) {
      continue;
    }
    const std::int32_t strength = handRanks[turnStates[handIndex] + river] - STRENGTH_OFFSET;
    keys[count++] = (std::uint64_t{static_cast<std::uint32_t>(strength)} << 16) | handIndex;
  }
  std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
  return count;
}

// Writes the keyed combinations that `map` holds, in key order; returns their count.
std::uint64_t writeList(HandStrengthStruct* list, std::span<const std::uint64_t> keys,
                        const HandIndexMap& map) {
  std::uint64_t count = 0;
  for (const std::uint64_t key : keys) {
    const auto handIndex = static_cast<std::uint16_t>(key & 0xFFFF);
    if (map[handIndex] != NOT_IN_RANGE) {
      // Real strengths fit 16 bits; a table never generated (every rank 0)
      // wraps to the same value for every hand, so the order stands.
      const auto strength = static_cast<std::uint16_t>(key >> 16);
      list[count++] = {strength, handIndex, map[handIndex], HOLE_CARD_COMBINATIONS[handIndex]};
    }
  }
  return count;
}

// Marks `entry` of `opponent` as the entry that holds its two cards.
void markSlots(std::array<std::uint16_t, NUM_OF_CARDS + 1>& slots, HandStrengthList opponent,
               std::size_t entry) {
  const HoleCards& cards = opponent[entry].cards;
  slots[cards[0]] = static_cast<std::uint16_t>(1 + 2 * entry);
  slots[cards[1]] = static_cast<std::uint16_t>(2 + 2 * entry);
}

std::array<std::uint16_t, 2> slotsOf(const std::array<std::uint16_t, NUM_OF_CARDS + 1>& slots,
                                     const HandStrengthStruct& entry) {
  return {slots[entry.cards[0]], slots[entry.cards[1]]};
}

// The links of every entry of `own` into `opponent`: one merge upwards for the
// weaker side, one downwards for the stronger side.
void writeLinks(ShowdownLinks* links, HandStrengthList own, HandStrengthList opponent) {
  std::array<std::uint16_t, NUM_OF_CARDS + 1> slots{};
  std::size_t below = 0;
  for (std::size_t t = 0; t < own.size(); ++t) {
    for (; below < opponent.size() && opponent[below].strength < own[t].strength; ++below) {
      markSlots(slots, opponent, below);
    }
    links[t].weaker = static_cast<std::uint16_t>(below);
    links[t].weakerSlots = slotsOf(slots, own[t]);
  }
  slots.fill(NO_CARD_SLOT);
  std::size_t above = opponent.size();
  for (std::size_t t = own.size(); t-- > 0;) {
    for (; above > 0 && opponent[above - 1].strength > own[t].strength; --above) {
      markSlots(slots, opponent, above - 1);
    }
    links[t].notStronger = static_cast<std::uint16_t>(above);
    links[t].strongerSlots = slotsOf(slots, own[t]);
  }
}

// Chains every entry's cards to the entries before and after it that hold
// them; `last` gets each card's last slot.
void writeChains(CardChains* chains, LastCardSlots& last, HandStrengthList list) {
  std::array<std::uint16_t, NUM_OF_CARDS + 1> slots{};
  for (std::size_t k = 0; k < list.size(); ++k) {
    chains[k].previous = slotsOf(slots, list[k]);
    markSlots(slots, list, k);
  }
  std::copy_n(slots.begin(), last.size(), last.begin());
  slots.fill(NO_CARD_SLOT);
  for (std::size_t k = list.size(); k-- > 0;) {
    chains[k].next = slotsOf(slots, list[k]);
    markSlots(slots, list, k);
  }
}

}  // namespace

HandStrengthTables::HandStrengthTables()
    : offsets_(NUM_OF_LISTS), counts_(NUM_OF_LISTS), lastSlots_(NUM_OF_LISTS) {}

std::uint64_t HandStrengthTables::listIndex(std::uint64_t player, CardValue turn, CardValue river) {
  if (player >= NUM_OF_PLAYERS || !isCard(turn) || !isCard(river)) {
    throw std::out_of_range("Index is out of range.");
  }
  return (player * NUM_OF_CARD_VALUES + (turn - 1)) * NUM_OF_CARD_VALUES + (river - 1);
}

HandStrengthList HandStrengthTables::list(std::uint64_t player, CardValue turn,
                                          CardValue river) const {
  const std::uint64_t index = listIndex(player, turn, river);
  return {entries_.get() + offsets_[index], counts_[index]};
}

CardChainsList HandStrengthTables::chains(std::uint64_t player, CardValue turn,
                                          CardValue river) const {
  const std::uint64_t index = listIndex(player, turn, river);
  return {{chains_.get() + offsets_[index], counts_[index]}, lastSlots_[index]};
}

ShowdownLinksList HandStrengthTables::links(std::uint64_t player, CardValue turn,
                                            CardValue river) const {
  const std::uint64_t index = listIndex(player, turn, river);
  return {links_.get() + offsets_[index], counts_[index]};
}

std::uint64_t handCount(const HandIndexMap& map) {
  return static_cast<std::uint64_t>(std::ranges::count_if(
      map, [](std::int16_t rangeIndex) { return rangeIndex != NOT_IN_RANGE; }));
}

HandIndexMaps buildHandIndexMaps(const PostFlopStartingGameState& state) {
  const Board board = boardOf(state);
  HandIndexMaps maps;
  maps.oop = buildHandIndexMap(state.oopRange(), board);
  maps.ip = buildHandIndexMap(state.ipRange(), board);
  return maps;
}

void buildHandStrengthTables(HandStrengthTables& tables, const Board& board,
                             const HandIndexMaps& maps, std::span<const std::int32_t> handRanks) {
  const std::array<CardValue, 3> flop{board[0], board[1], board[2]};
  if (!std::ranges::all_of(flop, isCard)) {
    throw std::invalid_argument("Input cards are not valid.");
  }
  const auto onFlop = [&](CardValue card) { return std::ranges::find(flop, card) != flop.end(); };

  // The walk over hole cards and flop is the same for every turn and river,
  // and the walk up to the turn the same for every river, so each prefix is
  // walked once. Only combinations that a range holds get a list entry.
  std::array<std::uint16_t, NUM_OF_COMBINATIONS> candidates{};
  std::array<std::int32_t, NUM_OF_COMBINATIONS> flopStates{};
  std::uint64_t candidateCount = 0;
  for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
    const HoleCards& cards = HOLE_CARD_COMBINATIONS[handIndex];
    const bool inRange = maps.oop[handIndex] != NOT_IN_RANGE || maps.ip[handIndex] != NOT_IN_RANGE;
    if (!inRange || onFlop(cards[0]) || onFlop(cards[1])) {
      continue;
    }
    std::int32_t state = handRanks[EMPTY_SET_STATE + cards[0]];
    for (const CardValue card : {cards[1], flop[0], flop[1], flop[2]}) {
      state = handRanks[state + card];
    }
    flopStates[handIndex] = state;
    candidates[candidateCount++] = handIndex;
  }

  // Each board's lists get their place in the block up front: a player's list
  // holds its range entries that hold neither the turn nor the river. A turn
  // and river dealt the other way round make the same board, so the later of
  // the two pairs shares the earlier one's lists.
  const std::array<const HandIndexMap*, NUM_OF_PLAYERS> playerMaps{&maps.oop, &maps.ip};
  std::array<std::array<std::uint64_t, NUM_OF_CARD_VALUES + 1>, NUM_OF_PLAYERS> holding{};
  std::array<std::uint64_t, NUM_OF_PLAYERS> held{};
  for (std::uint64_t player = 0; player < NUM_OF_PLAYERS; ++player) {
    for (std::uint16_t handIndex = 0; handIndex < NUM_OF_COMBINATIONS; ++handIndex) {
      if ((*playerMaps[player])[handIndex] != NOT_IN_RANGE) {
        held[player] += 1;
        holding[player][HOLE_CARD_COMBINATIONS[handIndex][0]] += 1;
        holding[player][HOLE_CARD_COMBINATIONS[handIndex][1]] += 1;
      }
    }
  }
  std::fill_n(tables.counts_.get(), NUM_OF_LISTS, 0);
  std::fill_n(tables.offsets_.get(), NUM_OF_LISTS, 0);
  std::uint64_t entryCount = 0;
  for (CardValue turn = 1; turn <= NUM_OF_CARD_VALUES; ++turn) {
    for (CardValue river = 1; river <= NUM_OF_CARD_VALUES; ++river) {
      if (river == turn || onFlop(turn) || onFlop(river)) {
        continue;
      }
      for (std::uint64_t player = 0; player < NUM_OF_PLAYERS; ++player) {
        const std::uint64_t index = HandStrengthTables::listIndex(player, turn, river);
        if (river < turn) {
          const std::uint64_t same = HandStrengthTables::listIndex(player, river, turn);
          tables.offsets_[index] = tables.offsets_[same];
          tables.counts_[index] = tables.counts_[same];
          continue;
        }
        const bool pairHeld = (*playerMaps[player])[combinationIndex(turn, river)] != NOT_IN_RANGE;
        tables.offsets_[index] = entryCount;
        tables.counts_[index] =
            held[player] - holding[player][turn] - holding[player][river] + (pairHeld ? 1 : 0);
        entryCount += tables.counts_[index];
      }
    }
  }
  tables.entries_.reset(
      detail::allocateAlignedStorage<HandStrengthStruct>(std::max<std::uint64_t>(entryCount, 1)));
  tables.links_.reset(
      detail::allocateAlignedStorage<ShowdownLinks>(std::max<std::uint64_t>(entryCount, 1)));
  tables.chains_.reset(
      detail::allocateAlignedStorage<CardChains>(std::max<std::uint64_t>(entryCount, 1)));

  // Turns are independent and write lists of their own.
  const std::span<const std::uint16_t> live(candidates.data(), candidateCount);
  tbb::parallel_for(CardValue{1}, CardValue{NUM_OF_CARD_VALUES + 1}, [&](CardValue turn) {
    if (onFlop(turn)) {
      return;
    }
    std::array<std::int32_t, NUM_OF_COMBINATIONS> turnStates{};
    for (const std::uint16_t handIndex : live) {
      turnStates[handIndex] = handRanks[flopStates[handIndex] + turn];
    }
    std::array<std::uint64_t, NUM_OF_COMBINATIONS> keys{};
    for (CardValue river = turn + 1; river <= NUM_OF_CARD_VALUES; ++river) {
      if (onFlop(river)) {
        continue;
      }
      const std::uint64_t keyCount = sortedKeys(keys, live, turnStates, handRanks, turn, river);
      const std::span<const std::uint64_t> sorted(keys.data(), keyCount);
      for (std::uint64_t player = 0; player < NUM_OF_PLAYERS; ++player) {
        const std::uint64_t index = HandStrengthTables::listIndex(player, turn, river);
        [[maybe_unused]] const std::uint64_t written =
            writeList(tables.entries_.get() + tables.offsets_[index], sorted, *playerMaps[player]);
        assert(written == tables.counts_[index]);
      }
      for (std::uint64_t player = 0; player < NUM_OF_PLAYERS; ++player) {
        const std::uint64_t index = HandStrengthTables::listIndex(player, turn, river);
        writeLinks(tables.links_.get() + tables.offsets_[index], tables.list(player, turn, river),
                   tables.list(1 - player, turn, river));
        writeChains(tables.chains_.get() + tables.offsets_[index], tables.lastSlots_[index],
                    tables.list(player, turn, river));
        tables.lastSlots_[HandStrengthTables::listIndex(player, river, turn)] =
            tables.lastSlots_[index];
      }
    }
  });
}

double computeReachNormaliser(const PostFlopStartingGameState& state) {
  // Only hands the board leaves alive ever meet at a terminal, so only their
  // pairs weigh in; counting blocked hands would understate every
  // exploitability measured against this sum.
  const Board board = boardOf(state);
  double sum = 0.0;
  for (const RangeEntry& oop : state.oopRange()) {
    if (blockedBy(board, oop)) {
      continue;
    }
    for (const RangeEntry& ip : state.ipRange()) {
      const bool conflict = oop.card1 == ip.card1 || oop.card1 == ip.card2 ||
                            oop.card2 == ip.card1 || oop.card2 == ip.card2;
      if (!conflict && !blockedBy(board, ip)) {
        sum += static_cast<double>(oop.weight * ip.weight);
      }
    }
  }
  return sum;
}

}  // namespace Keldor
