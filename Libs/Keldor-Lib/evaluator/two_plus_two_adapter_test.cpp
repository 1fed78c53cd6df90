/*
 * Checks the two-plus-two adapter: generation of its identifier and rank tables, walks through the
 * rank table against a reference evaluator, the split of work across threads, identifier growth
 * and search, and saving and loading both file forms, including damaged, short and missing files.
 * Most tests read the shared generated adapter from tables(); tests that need a small or separate
 * table build their own adapter with generateIds. The TableFiles fixture makes a scratch directory
 * in SetUp and removes it in TearDown, so each file test writes only inside it through path().
 */
#include "keldor/evaluator/two_plus_two_adapter.h"

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "evaluator_test_support.h"

namespace Keldor {
namespace {

using test::card;
using test::cards;
using test::expectThrowWithMessage;
using testing::generatedTables;
using testing::referenceClasses;
using testing::tables;
using testing::walkValue;

constexpr std::uint32_t COUNT = TwoPlusTwoAdapter::ID_COUNT;

// A scratch directory of this test executable, removed at the end.
class TableFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps two test processes running at once from sharing one
    // directory.
    directory_ =
        std::filesystem::temp_directory_path() / ("keldor-evaluator-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string path(const char* name) const { return (directory_ / name).string(); }

  static std::vector<char> readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Opening for both input and output changes the byte in place without truncating the file. XOR
  // with 0x10 flips one bit, and the seekp back is needed because get moved the position past the
  // byte.
  static void flipBit(const std::string& path, std::size_t offset) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(static_cast<std::streamoff>(offset));
    const char byte = static_cast<char>(file.get() ^ 0x10);
    file.seekp(static_cast<std::streamoff>(offset));
    file.put(byte);
  }

  static void writeAll(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path directory_;
};

// Uses the shared generated tables, so it checks their finished state rather than generating anew.
TEST(TwoPlusTwoAdapter, GenerationFillsEveryTableAndReports) {
  const TwoPlusTwoAdapter& adapter = tables();
  EXPECT_EQ(adapter.idCount(), COUNT);
  EXPECT_EQ(adapter.ids()[0], 0U);
  EXPECT_EQ(static_cast<std::int64_t>(adapter.ids()[COUNT - 1]), adapter.maxId());
  EXPECT_EQ(adapter.ids()[COUNT], 0U);  // the spare entry ends the walks
  // With a <= comparator, is_sorted fails whenever a later entry is less than or equal to an
  // earlier one, so this also proves no identifier repeats.
  EXPECT_TRUE(std::is_sorted(adapter.ids(), adapter.ids() + COUNT,
                             [](HandId a, HandId b) { return a <= b; }));
  EXPECT_EQ(TwoPlusTwoAdapter::HAND_RANKS_SIZE, 32'487'834U);
  // Entries 0 through 52 must all be zero.
  EXPECT_TRUE(std::all_of(adapter.handRanks(), adapter.handRanks() + 53,
                          [](std::int32_t entry) { return entry == 0; }));
  EXPECT_TRUE(adapter.verifyHandRanks());
  EXPECT_TRUE(adapter.tablesReady());
  EXPECT_TRUE(adapter.straightTables().ready());
  EXPECT_EQ(adapter.progress(), 1'225'956U);
  std::istringstream lines(generatedTables().output);
  for (const std::string prefix : {"First Loop Time: ", "Second Loop Time: ",
                                   "Straight First Loop Time: ", "Straight Second Loop Time: "}) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << generatedTables().output;
    // Taking min of the prefix length and the line length keeps substr from throwing out_of_range
    // on a line shorter than the prefix.
    std::istringstream fields(line.substr(std::min(prefix.size(), line.size())));
    double seconds = -1;
    std::string unit;
    fields >> seconds >> unit;
    EXPECT_TRUE(line.starts_with(prefix) && seconds >= 0 && unit == "seconds" && fields.eof())
        << line;
  }
  // After the four timing lines the output must be exhausted: no extra line is allowed.
  EXPECT_TRUE(lines.peek() == EOF) << generatedTables().output;
}

// The five nested loops keep a < b < c < d < e, so every five-card set is visited exactly once,
// 2,598,960 in all. Each walk starts at ranks[53 + a], and the value sits in the slot the fifth
// step reaches. Counting mismatches, rather than one expectation per hand, avoids millions of
// failure messages.
TEST(TwoPlusTwoAdapter, EveryFiveCardWalkRanksLikeTheReference) {
  const auto& reference = referenceClasses();
  const std::int32_t* ranks = tables().handRanks();
  int mismatches = 0;
  for (CardValue a = 1; a <= 48; ++a) {
    const std::int32_t pa = ranks[53 + a];
    for (CardValue b = a + 1; b <= 49; ++b) {
      const std::int32_t pb = ranks[pa + b];
      for (CardValue c = b + 1; c <= 50; ++c) {
        const std::int32_t pc = ranks[pb + c];
        for (CardValue d = c + 1; d <= 51; ++d) {
          const std::int32_t pd = ranks[pc + d];
          for (CardValue e = d + 1; e <= 52; ++e) {
            if (ranks[ranks[pd + e]] != reference.valueOf({a, b, c, d, e})) {
              ++mismatches;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(TwoPlusTwoAdapter, SixAndSevenCardWalksRankTheBestFiveInAnyOrder) {
  const auto& reference = referenceClasses();
  // A fixed seed makes every run draw the same 30,000 hands.
  std::mt19937 rng(99);
  std::vector<CardValue> deck(52);
  for (std::size_t i = 0; i < deck.size(); ++i) {
    deck[i] = static_cast<CardValue>(i + 1);
  }
  for (int sample = 0; sample < 30000; ++sample) {
    std::shuffle(deck.begin(), deck.end(), rng);
    // Every third sample is a six-card hand, the rest seven cards.
    std::vector<CardValue> hand(deck.begin(), deck.begin() + (sample % 3 == 0 ? 6 : 7));
    const std::int32_t expected = reference.bestValueOf(hand);
    ASSERT_EQ(walkValue(tables(), hand), expected) << "sample " << sample;
    // Walking the same cards reversed checks that the value does not depend on card order.
    std::reverse(hand.begin(), hand.end());
    ASSERT_EQ(walkValue(tables(), hand), expected) << "sample " << sample << " reversed";
  }
}

TEST(TwoPlusTwoAdapter, NamedWalks) {
  const TwoPlusTwoAdapter& adapter = tables();
  const std::int32_t* ranks = adapter.handRanks();
  EXPECT_EQ(walkValue(adapter, cards({"Ah", "Kh", "Qh", "Jh", "Th", "2c", "7d"})), 36874);
  EXPECT_EQ(walkValue(adapter, cards({"As", "Ks", "Qs", "Js", "Ts", "Ah", "Kd"})), 36874);
  EXPECT_EQ(walkValue(adapter, cards({"7c", "5d", "4s", "3h", "2c"})), 4097);
  // Slot 0 holds no value before the fifth card.
  std::int32_t state = TwoPlusTwoAdapter::EMPTY_SET_STATE;
  for (const CardValue c : cards({"Ah", "Kd", "7c", "2s"})) {
    EXPECT_EQ(ranks[state], 0);
    state = ranks[state + c];
  }
  EXPECT_EQ(ranks[state], 0);
  // A repeated card goes back to the empty set, or ends in 0 on the seventh card.
  EXPECT_EQ(ranks[ranks[53 + card("Ah")] + card("Ah")], TwoPlusTwoAdapter::EMPTY_SET_STATE);
  std::int32_t p = TwoPlusTwoAdapter::EMPTY_SET_STATE;
  for (const CardValue c : cards({"Ah", "Kh", "Qh", "Jh", "9h", "2h", "Kh"})) {
    p = ranks[p + c];
  }
  EXPECT_EQ(p, 0);
}

TEST(TwoPlusTwoAdapter, FillThreadsSplitTheIdentifierTable) {
  struct Case {
    std::uint64_t threads;
    std::uint64_t thread;
    IdRange range;
  };
  // 612,978 identifiers over 8 threads gives a share of 76,622 by whole division; thread 7 starts
  // at 7 × 76,622 = 536,354 and takes the remainder up to 612,978. With 700,000 threads the share
  // is 0, so thread 5 gets an empty range and the last thread covers the whole table.
  const std::vector<Case> cases{
      {1, 0, {0, 612'978}},
      {8, 0, {0, 76'622}},
      {8, 7, {536'354, 612'978}},
      {700'000, 5, {0, 0}},
      {700'000, 699'999, {0, 612'978}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fillThreadRange(c.threads, c.thread), c.range) << c.threads << " " << c.thread;
  }
}

// A zero thread count fails with runtime_error, but identifier ranges fail with invalid_argument:
// a start equal to 612,978 and an end of 612,979 are both refused.
TEST(TwoPlusTwoAdapter, GeneratorArgumentErrors) {
  TwoPlusTwoAdapter adapter;
  expectThrowWithMessage<std::runtime_error>([&] { adapter.fillHandRanks(0); },
                                             "Thread count must be above 0.");
  expectThrowWithMessage<std::invalid_argument>([&] { adapter.generateIds(612'978, 612'978); },
                                                "Parameters exceed limits.");
  expectThrowWithMessage<std::invalid_argument>([&] { adapter.generateIds(0, 612'979); },
                                                "Parameters exceed limits.");
}

TEST(TwoPlusTwoAdapter, IdentifiersGrowOneSetSizeAtATime) {
  TwoPlusTwoAdapter adapter;
  // The range 0 to 1 yields the empty set plus the 52 single cards, 53 identifiers, from the deuce
  // of clubs up to the ace of hearts.
  adapter.generateIds(0, 1);
  EXPECT_EQ(adapter.idCount(), 53U);
  EXPECT_EQ(adapter.progress(), 1U);
  EXPECT_EQ(adapter.ids()[1], cardByte(card("2c")));
  EXPECT_EQ(adapter.ids()[52], cardByte(card("Ah")));
  EXPECT_EQ(adapter.maxId(), static_cast<std::int64_t>(cardByte(card("Ah"))));
  // The next range adds the 1,326 two-card sets.
  adapter.generateIds(1, 53);
  EXPECT_EQ(adapter.idCount(), 1U + 52 + 1326);
  EXPECT_TRUE(std::is_sorted(adapter.ids(), adapter.ids() + adapter.idCount(),
                             [](HandId a, HandId b) { return a <= b; }));
  // The same sets as the full generation's first levels.
  EXPECT_TRUE(std::equal(adapter.ids(), adapter.ids() + adapter.idCount(), tables().ids()));
}

TEST(TwoPlusTwoAdapter, FindIdSearchesAndInsertsInOrder) {
  TwoPlusTwoAdapter adapter;
  adapter.generateIds(0, 1);
  const HandId* ids = adapter.ids();
  // Each search is bounded by the 53 identifiers present, and a found identifier returns its index
  // without changing the count.
  EXPECT_EQ(adapter.findId(0, 53), 0U);
  EXPECT_EQ(adapter.findId(ids[10], 53), 10U);
  // The largest identifier is found in place rather than inserted again.
  EXPECT_EQ(adapter.findId(ids[52], 53), 52U);
  EXPECT_EQ(adapter.idCount(), 53U);
  // A trey with its suit cleared sorts between the deuces and the treys.
  EXPECT_EQ(adapter.findId(0x20, 53), 5U);
  EXPECT_EQ(adapter.idCount(), 54U);
  // The insertion shifts later entries up by one in the same buffer, so the earlier ids pointer
  // still sees them: the club trey moves from index 5 to 6.
  EXPECT_EQ(ids[5], 0x20U);
  EXPECT_EQ(ids[6], cardByte(card("3c")));
}

TEST_F(TableFiles, RankTableRoundTripAndDamage) {
  const std::string file = path("ranks.bin");
  tables().saveHandRanks(file);
  // 32,487,834 entries of 4 bytes each give 129,951,336 bytes.
  EXPECT_EQ(std::filesystem::file_size(file), 129'951'336U);

  ::testing::internal::CaptureStdout();
  TwoPlusTwoAdapter loaded;
  loaded.loadHandRanks(file);
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(loaded.tablesReady());
  EXPECT_TRUE(loaded.straightTables().ready());
  EXPECT_EQ(std::memcmp(loaded.handRanks(), tables().handRanks(), 129'951'336U), 0);

  // Byte 4,000,000 is the first byte of entry 1,000,000.
  flipBit(file, 4 * 1'000'000);  // the low byte of one entry
  TwoPlusTwoAdapter damaged;
  expectThrowWithMessage<std::runtime_error>([&] { damaged.loadHandRanks(file); },
                                             "Table is corrupt.");
  // A failed verification leaves the adapter not ready, and the same adapter is reused for the
  // next failures.
  EXPECT_FALSE(damaged.tablesReady());

  // Dropping the last 4 bytes makes the read come up short, which fails before verification.
  std::filesystem::resize_file(file, 129'951'336U - 4);
  ::testing::internal::CaptureStdout();
  expectThrowWithMessage<std::runtime_error>([&] { damaged.loadHandRanks(file); },
                                             "Hand Ranks Read Failed");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Problem reading the Input File!\n");

  ::testing::internal::CaptureStdout();
  expectThrowWithMessage<std::runtime_error>([&] { damaged.loadHandRanks(path("missing.bin")); },
                                             "Hand Ranks Open Failed");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Problem opening the Input File!\n");
}

// Uses the same window bits as the adapter's saver, and shrinks the buffer to the size the encoder
// reports.
std::vector<char> compressIds(const HandId* ids, int quality) {
  const std::size_t size = TwoPlusTwoAdapter::ID_TABLE_SIZE * sizeof(HandId);
  std::vector<char> out(BrotliEncoderMaxCompressedSize(size));
  std::size_t outSize = out.size();
  BrotliEncoderCompress(quality, 22, BROTLI_MODE_GENERIC, size,
                        reinterpret_cast<const std::uint8_t*>(ids), &outSize,
                        reinterpret_cast<std::uint8_t*>(out.data()));
  out.resize(outSize);
  return out;
}

TEST_F(TableFiles, IdentifierFileRoundTripAndDamage) {
  // The generator's table, compressed quickly: the decoder reads any quality.
  const std::string good = path("ids.br");
  writeAll(good, compressIds(tables().ids(), 1));
  TwoPlusTwoAdapter loaded;
  loaded.loadIds(good);
  EXPECT_EQ(loaded.idCount(), COUNT);
  // A successful load sets progress to the full table size, 612,978.
  EXPECT_EQ(loaded.progress(), 612'978U);
  // COUNT + 1 entries are compared, so the spare zero entry after the identifiers is loaded too.
  EXPECT_TRUE(std::equal(loaded.ids(), loaded.ids() + COUNT + 1, tables().ids()));

  // A damaged stream fails the checksum and leaves the table as it was.
  flipBit(good, std::filesystem::file_size(good) / 2);
  TwoPlusTwoAdapter partial;
  // A 53-entry table gives the failed load something to leave untouched.
  partial.generateIds(0, 1);
  expectThrowWithMessage<std::runtime_error>([&] { partial.loadIds(good); },
                                             "Checksum failed, tables corrupt.");
  EXPECT_EQ(partial.idCount(), 53U);
  EXPECT_TRUE(std::equal(partial.ids(), partial.ids() + 53, tables().ids()));
  // The entry after the 53 identifiers is still zero, so no decoded data leaked in.
  EXPECT_EQ(partial.ids()[53], 0U);

  expectThrowWithMessage<std::runtime_error>([&] { partial.loadIds(path("missing.br")); },
                                             "Problem opening the Input File!");
}

// saveIds compresses at quality 11; a table of only 1,379 identifiers keeps that quick.
TEST_F(TableFiles, SavedIdentifierFileIsABareBrotliStreamOfTheTable) {
  // A table of the first two set sizes keeps the slow best-quality encoder quick.
  TwoPlusTwoAdapter adapter;
  adapter.generateIds(0, 53);
  const std::string file = path("ids.br");
  adapter.saveIds(file);
  const std::vector<char> compressed = readAll(file);
  // The buffer is one entry larger and filled with 7s so any decoded byte is visible against the
  // fill.
  std::vector<HandId> decoded(TwoPlusTwoAdapter::ID_TABLE_SIZE + 1, 7);
  std::size_t decodedSize = TwoPlusTwoAdapter::ID_TABLE_SIZE * sizeof(HandId);
  ASSERT_EQ(BrotliDecoderDecompress(compressed.size(),
                                    reinterpret_cast<const std::uint8_t*>(compressed.data()),
                                    &decodedSize, reinterpret_cast<std::uint8_t*>(decoded.data())),
            BROTLI_DECODER_RESULT_SUCCESS);
  // 4,903,824 bytes over 612,978 entries means each HandId is 8 bytes, the whole table including
  // its unused tail.
  EXPECT_EQ(decodedSize, 4'903'824U);
  EXPECT_TRUE(
      std::equal(adapter.ids(), adapter.ids() + TwoPlusTwoAdapter::ID_TABLE_SIZE, decoded.begin()));
  // Not the generator's table, so loading it back fails the checksum.
  expectThrowWithMessage<std::runtime_error>([&] { adapter.loadIds(file); },
                                             "Checksum failed, tables corrupt.");
}

// Each of the four file calls checks the empty path before touching the file system.
TEST_F(TableFiles, PathErrors) {
  TwoPlusTwoAdapter adapter;
  const std::string empty;
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { adapter.saveHandRanks(empty); }, [&] { adapter.saveIds(empty); },
           [&] { adapter.loadHandRanks(empty); }, [&] { adapter.loadIds(empty); }}) {
    expectThrowWithMessage<std::invalid_argument>(call, "Path cannot be empty.s");
  }
  // The directory does not exist, so opening for writing fails; saveIds fails at its first open,
  // before compressing.
  const std::string unwritable = path("no-such-directory/file");
  expectThrowWithMessage<std::runtime_error>([&] { adapter.saveHandRanks(unwritable); },
                                             "Hand Ranks Save Failed");
  expectThrowWithMessage<std::runtime_error>([&] { adapter.saveIds(unwritable); },
                                             "IDs table Save Failed");
}

}  // namespace
}  // namespace Keldor
