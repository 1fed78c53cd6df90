/*
 * Converts card numbers 1 to 52 into ranks, suits and rank characters, locates each hand class's
 * block in the combination table, checks and pads boards, and writes a list of hand classes as
 * range text. rangeToString marks each class in RangeFlags, then appendRuns and appendRows turn
 * the flags into comma-separated runs. The text lists pairs from the deuces up, then the offsuit
 * rows and then the suited rows, each from the ace row down.
 */
#include "keldor/cards/cards.h"

#include <stdexcept>

namespace Keldor {

namespace {

void requireCard(CardValue card) {
  // Only the NUM_OF_CARDS value that marks empty board slots is rejected here.
  if (card == NUM_OF_CARDS) {
    throw std::invalid_argument("cardValue cannot be NUM_OF_CARDS.");
  }
}

// Flags of one range, as the text form groups them: pairs by rank, and for
// every high rank one row of suited and one row of offsuit flags by low rank.
struct RangeFlags {
  std::array<bool, 13> pairs{};
  // Indexed by high rank, then by low rank minus one; only high ranks 2 to 13 are ever filled.
  std::array<std::array<bool, 12>, 14> suited{};
  std::array<std::array<bool, 12>, 14> offsuit{};
};

void appendItem(std::string& text, const std::string& item) {
  if (!text.empty()) {
    text += ", ";
  }
  text += item;
}

std::string pairName(int rank) {
  const char c = rankToChar(static_cast<std::uint8_t>(rank));
  return {c, c};
}

std::string className(int high, int low, char kind) {
  return {rankToChar(static_cast<std::uint8_t>(high)), rankToChar(static_cast<std::uint8_t>(low)),
          kind};
}

// Appends the maximal runs of set flags, flag k standing for rank k + 1.
template <std::size_t N, typename NameOf>
void appendRuns(std::string& text, const std::array<bool, N>& flags, int count, NameOf nameOf) {
  int rank = 1;
  while (rank <= count) {
    if (!flags.at(rank - 1)) {
      ++rank;
      continue;
    }
    const int first = rank;
    // Extends the run while the next flag is set. Example: flags for ranks 1 to 3 with pairName
    // give "22-44", and a lone rank 13 gives "AA".
    while (rank + 1 <= count && flags.at(rank)) {
      ++rank;
    }
    appendItem(text, first == rank ? nameOf(first) : nameOf(first) + "-" + nameOf(rank));
    ++rank;
  }
}

void appendRows(std::string& text, const std::array<std::array<bool, 12>, 14>& rows, char kind) {
  for (int high = 13; high >= 2; --high) {
    // A row of high rank h has h - 1 possible low ranks, so only that many flags are scanned.
    appendRuns(text, rows.at(high), high - 1,
               [high, kind](int low) { return className(high, low, kind); });
  }
}

}  // namespace

std::uint8_t getRank(CardValue card) {
  requireCard(card);
  // Four cards per rank: cards 1 to 4 are rank 1 (the deuce) and 49 to 52 are rank 13.
  return static_cast<std::uint8_t>((card - 1) / 4 + 1);
}

std::uint8_t getSuit(CardValue card) {
  requireCard(card);
  const int suit = card % 4;
  // Example: 52 % 4 = 0 maps to suit 4, and 49 % 4 = 1 to suit 1.
  return static_cast<std::uint8_t>(suit == 0 ? 4 : suit);
}

char rankToChar(std::uint8_t rank) {
  static constexpr std::array<char, 13> RANK_CHARS{'2', '3', '4', '5', '6', '7', '8',
                                                   '9', 'T', 'J', 'Q', 'K', 'A'};
  if (rank < 1 || rank > 13) {
    throw std::invalid_argument("cardRank is not valid.");
  }
  return RANK_CHARS[rank - 1];
}

std::uint16_t isoHandStart(IsoHand isoHand) {
  if (isoHand == _NUM_OF_HANDS) {
    throw std::invalid_argument("isoHand cannot be _NUM_OF_HANDS.");
  }
  if (isoHand < NUM_OF_PAIR_CLASSES) {
    // Blocks of 6, 4 and 12 combinations per pair, suited and offsuit class. With 13 pair classes
    // the suited blocks start at 78 = 13 × 6, hence 4 × 13 + 26, and the offsuit blocks at 390 =
    // 78 + 78 × 4, hence 12 × 91 - 702.
    return static_cast<std::uint16_t>(6 * isoHand);
  }
  if (isoHand < FIRST_OFFSUIT_CLASS) {
    return static_cast<std::uint16_t>(4 * isoHand + 26);
  }
  return static_cast<std::uint16_t>(12 * isoHand - 702);
}

bool isSuitedIsoHand(IsoHand isoHand) {
  return isoHand >= NUM_OF_PAIR_CLASSES && isoHand < FIRST_OFFSUIT_CLASS;
}

bool boardHasDuplicates(const Board& board) {
  for (std::size_t i = 0; i < board.size(); ++i) {
    for (std::size_t j = i + 1; j < board.size(); ++j) {
      // NUM_OF_CARDS marks empty slots, so repeated empty slots never count as duplicates.
      if (board[i] != NUM_OF_CARDS && board[i] == board[j]) {
        return true;
      }
    }
  }
  return false;
}

Board paddedBoard(const std::vector<CardValue>& cards) {
  Board board;
  board.fill(NUM_OF_CARDS);
  for (std::size_t slot = 0; slot < cards.size(); ++slot) {
    board.at(slot) = cards[slot];
  }
  return board;
}

std::string rangeToString(const std::vector<IsoHand>& isoHands) {
  RangeFlags flags;
  for (const IsoHand isoHand : isoHands) {
    // The class's first combination gives its two ranks, the higher first.
    const HoleCards& first = HOLE_CARD_COMBINATIONS.at(isoHandStart(isoHand));
    const int high = getRank(first[0]);
    const int low = getRank(first[1]);
    if (high == low) {
      flags.pairs.at(high - 1) = true;
      continue;
    }
    // A deuce as the higher card beside a different lower card means the ranks came out of order.
    if (high == 1) {
      throw std::invalid_argument("Hand must be ordered with highest value card first.");
    }
    auto& row = isSuitedIsoHand(isoHand) ? flags.suited.at(high) : flags.offsuit.at(high);
    if (low >= high) {
      throw std::out_of_range("low rank not below high rank");
    }
    row.at(low - 1) = true;
  }

  std::string text;
  appendRuns(text, flags.pairs, 13, pairName);
  appendRows(text, flags.offsuit, 'o');
  appendRows(text, flags.suited, 's');
  return text;
}

}  // namespace Keldor
