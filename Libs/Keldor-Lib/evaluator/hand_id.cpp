#include "keldor/evaluator/hand_id.h"

#include <iostream>

namespace Keldor {

namespace {

constexpr int MAX_OLD_CARDS = 6;
constexpr std::uint8_t RANK_NIBBLE = 0xF0;
constexpr std::int32_t UNEXPECTED_CARD_COUNT_VALUE = 36875;

struct CardBytes {
  std::array<std::uint8_t, 7> bytes{};
  int count = 0;
};

std::uint8_t byteAt(HandId id, int position) {
  return static_cast<std::uint8_t>(id >> (8 * position));
}

CardBytes unpack(HandId id, int maxCards) {
  CardBytes cards;
  while (cards.count < maxCards) {
    const std::uint8_t byte = byteAt(id, cards.count);
    if (byte == 0) {
      break;
    }
    cards.bytes[cards.count++] = byte;
  }
  return cards;
}

// Inserts a byte into `count` packed bytes sorted in descending order.
HandId insertDescending(HandId packed, int count, std::uint8_t byte) {
  int position = 0;
  while (position < count && byteAt(packed, position) > byte) {
    ++position;
  }
  const HandId below = (HandId{1} << (8 * position)) - 1;
  return (packed & below) | (HandId{byte} << (8 * position)) | ((packed & ~below) << 8);
}

HandId packDescending(const CardBytes& cards) {
  HandId id = 0;
  for (int i = 0; i < cards.count; ++i) {
    id = insertDescending(id, i, cards.bytes[i]);
  }
  return id;
}

int suitOf(std::uint8_t byte) {
  return byte & 0x0F;
}
int rankOf(std::uint8_t byte) {
  return byte >> 4;
}

void addByte(HandRankCounter& counter, std::uint8_t byte) {
  const int suit = suitOf(byte);
  counter.addCard(rankOf(byte) - 1, suit == 0 ? HandRankCounter::NO_SUIT : suit - 1);
}

HandRankCounter countCards(const CardBytes& cards) {
  HandRankCounter counter;
  for (int i = 0; i < cards.count; ++i) {
    addByte(counter, cards.bytes[i]);
  }
  return counter;
}

}  // namespace

IdSuccessors::IdSuccessors(HandId id) {
  const CardBytes old = unpack(id, MAX_OLD_CARDS);
  oldCount_ = old.count;
  counter_ = countCards(old);
  std::array<int, 5> suitCounts{};
  for (int i = 0; i < old.count; ++i) {
    const std::uint8_t byte = old.bytes[i];
    ++rankCounts_[rankOf(byte)];
    ++suitCounts[suitOf(byte)];
    if (suitOf(byte) != 0) {
      presentCards_ |= std::uint64_t{1} << ((rankOf(byte) - 1) * 4 + suitOf(byte));
    }
  }
  // A suit is kept while it holds at least need = (cards after adding) - 2
  // cards: fewer can no longer reach five by the seventh card.
  const int need = count() - 2;
  for (int newSuit = 1; newSuit <= 4; ++newSuit) {
    CardBytes cleared = old;
    if (need > 1) {
      for (int i = 0; i < cleared.count; ++i) {
        const int suit = suitOf(cleared.bytes[i]);
        if (suitCounts[suit] + (suit == newSuit ? 1 : 0) < need) {
          cleared.bytes[i] &= RANK_NIBBLE;
        }
      }
    }
    oldBytesBySuit_[newSuit] = packDescending(cleared);
    newKeepsSuit_[newSuit] = need <= 1 || suitCounts[newSuit] + 1 >= need;
  }
}

bool IdSuccessors::canAdd(CardValue card) const {
  return ((presentCards_ >> card) & 1) == 0 && rankCounts_[rankOf(cardByte(card))] < 4;
}

HandId IdSuccessors::successor(CardValue card) const {
  if (!canAdd(card)) {
    return 0;
  }
  const std::uint8_t byte = cardByte(card);
  const int suit = suitOf(byte);
  const auto added = static_cast<std::uint8_t>(newKeepsSuit_[suit] ? byte : byte & RANK_NIBBLE);
  return insertDescending(oldBytesBySuit_[suit], oldCount_, added);
}

// A suit that the successor clears holds fewer than five cards with the new
// one, so counting it does not change the value.
std::int32_t IdSuccessors::successorRankValue(CardValue card) const {
  if (!canAdd(card)) {
    return 0;
  }
  HandRankCounter counter = counter_;
  addByte(counter, cardByte(card));
  return counter.value();
}

IdAndCount makeId(HandId id, CardValue card) {
  const IdSuccessors successors(id);
  return {successors.count(), successors.successor(card)};
}

// Cards whose suit was cleared are counted without a suit, so they never
// complete a flush: the same value as dealing them suits round the suits other
// than the one still kept, since an identifier of five or more cards keeps at
// most one suit.
std::int32_t evaluateId(HandId id) {
  if (id == 0) {
    return 0;
  }
  const CardBytes cards = unpack(id, 7);
  if (cards.count < 5) {
    std::cout << "    Problem with numcards = " << cards.count << '\n';
    return UNEXPECTED_CARD_COUNT_VALUE;
  }
  return countCards(cards).value();
}

}  // namespace Keldor
