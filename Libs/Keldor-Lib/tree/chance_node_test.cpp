/*
 * Tests how chance nodes and decision nodes handle their children. Children land at their card's
 * slot, and bad cards throw without changing anything. Replacing a child frees its subtree, the
 * memory report counts each node kind and buffer, and concurrent child adds stay consistent. The
 * report is read by capturing what MemoryReport::print writes to standard output and parsing each
 * line's value. The fixture resets the report before and after each test and releases the locked
 * arena, so every count starts from zero.
 */
#include "keldor/tree/chance_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "keldor/memory/locked_arena.h"
#include "keldor/memory/memory_report.h"
#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/terminal_node.h"

namespace Keldor {
namespace {

// The memory report's counters, read back from its printed lines (decimal
// megabytes with six significant digits, exact for the small trees here).
struct ReportedBytes {
  // Fields follow the order of the printed lines; reportedBytes fills them by position from the
  // first six.
  std::uint64_t actionNodes = 0;
  std::uint64_t range = 0;
  std::uint64_t evs = 0;
  std::uint64_t misc = 0;
  std::uint64_t chanceNodes = 0;
  std::uint64_t terminalNodes = 0;

  bool operator==(const ReportedBytes&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReportedBytes& bytes) {
  return out << "{action " << bytes.actionNodes << ", range " << bytes.range << ", evs "
             << bytes.evs << ", misc " << bytes.misc << ", chance " << bytes.chanceNodes
             << ", terminal " << bytes.terminalNodes << "}";
}

ReportedBytes reportedBytes() {
  testing::internal::CaptureStdout();
  MemoryReport::print();
  std::istringstream lines(testing::internal::GetCapturedStdout());
  std::vector<std::uint64_t> counters;
  for (std::string line; std::getline(lines, line);) {
    // Takes the text after the last ": " as megabytes; multiplying by 1e6 and rounding gives
    // bytes, e.g. 0.000136 becomes 136.
    const double megabytes = std::stod(line.substr(line.rfind(": ") + 2));
    counters.push_back(static_cast<std::uint64_t>(std::llround(megabytes * 1e6)));
  }
  // print is expected to write seven lines; the seventh is dropped, leaving only the six counters
  // compared here.
  EXPECT_EQ(counters.size(), 7u);
  counters.resize(6);
  return {counters[0], counters[1], counters[2], counters[3], counters[4], counters[5]};
}

class GameNodeTest : public testing::Test {
 protected:
  void SetUp() override { MemoryReport::reset(); }
  void TearDown() override {
    MemoryReport::reset();
    // Regret buffers come from LockedArena, so releasing it here keeps one test's reservation out
    // of the next.
    LockedArena::release();
  }
};

TEST_F(GameNodeTest, ChanceChildrenSitAtTheirCardsSlot) {
  ChanceNode turn(false);
  EXPECT_FALSE(turn.getDealsRiver());
  // Cards 1, 27 and 52 are checked at slots 0, 26 and 51: the slot is the card minus one.
  PostFlopPlayerActionNode* action = turn.addActionChild(1, 0);
  ChanceNode* river = turn.addChanceChild(27, true);
  TerminalNode* terminal = turn.addTerminalChild(52);

  EXPECT_EQ(turn.getChildren()[0].get(), action);
  EXPECT_EQ(turn.getChildren()[26].get(), river);
  EXPECT_EQ(turn.getChildren()[51].get(), terminal);
  EXPECT_EQ(action->getPlayer(), 0);
  EXPECT_TRUE(river->getDealsRiver());
  int present = 0;
  for (const auto& child : turn.getChildren()) {
    present += child != nullptr;
  }
  EXPECT_EQ(present, 3);
}

TEST_F(GameNodeTest, CardOutsideTheDeckLeavesTheChanceNodeUnchanged) {
  ChanceNode node(true);
  TerminalNode* kept = node.addTerminalChild(5);
  // 0 and 53 lie just outside the accepted cards, one on each side.
  for (CardValue card : {CardValue{0}, CardValue{53}}) {
    SCOPED_TRACE(static_cast<int>(card));
    try {
      node.addTerminalChild(card);
      ADD_FAILURE() << "card accepted";
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "Index is out of range.");
    }
    EXPECT_THROW(node.addActionChild(card, 1), std::out_of_range);
    EXPECT_THROW(node.addChanceChild(card, true), std::out_of_range);
  }
  EXPECT_EQ(node.getChildren()[4].get(), kept);
  // The one kept terminal child is counted at 8 bytes; none of the six rejected adds reached the
  // report.
  EXPECT_EQ(reportedBytes(), (ReportedBytes{.terminalNodes = 8})) << "only the kept child";
}

TEST_F(GameNodeTest, ReplacingAChanceChildDestroysTheOldSubtree) {
  ChanceNode node(false);
  PostFlopPlayerActionNode* old = node.addActionChild(9, 0);
  // Four hands at two stored bytes each give the 8 EV bytes asserted below.
  old->setHandCount(4);
  old->setEvs(std::vector<float>(4, 1.0f));
  old->addTerminalChild(1, 0);
  ASSERT_EQ(reportedBytes().evs, 8u);

  TerminalNode* replacement = node.addTerminalChild(9);
  EXPECT_EQ(node.getChildren()[8].get(), replacement);
  // The replacement at card 9 destroys the old action node, whose destructor hands its EV bytes
  // back to the report.
  EXPECT_EQ(reportedBytes().evs, 0u) << "the old action node was destroyed";
}

TEST_F(GameNodeTest, MemoryReportCountsEveryNodeKindAndBuffer) {
  testing::internal::CaptureStdout();
  // reserve's output is captured and discarded so it cannot mix into the lines parsed by
  // reportedBytes.
  LockedArena::reserve(4096);
  testing::internal::GetCapturedStdout();
  {
    PostFlopPlayerActionNode root(0);
    EXPECT_EQ(reportedBytes(), ReportedBytes{}) << "a root alone is not counted";

    root.addTerminalChild(0, 0);
    // The child list grows 1, 2, then 3 slots, and each resize swaps the old capacity's bytes for
    // the new: 13, then 26, then 39.
    ChanceNode* turn = root.addChanceChild(2, 20, false);
    PostFlopPlayerActionNode* raise = root.addActionChild(5, 60, 0);
    // Three children: 1 + 8 + 4 capacity bytes each, and nothing spare.
    EXPECT_EQ(
        reportedBytes(),
        (ReportedBytes{.actionNodes = 136, .misc = 39, .chanceNodes = 440, .terminalNodes = 8}));

    turn->addActionChild(40, 0);
    turn->addTerminalChild(41);
    root.setHandCount(5);
    // The root has 3 actions and 5 hands: 2 halves of 15 floats at 4 bytes make the 120 range
    // bytes.
    root.allocateRegretBuffer();
    raise->setHandCount(7);
    raise->setEvs(std::vector<float>(7, 2.0f));
    // The hand count is unchanged, so the second setEvs reuses the buffer and evs stays at 7 hands
    // times 2 bytes, 14.
    raise->setEvs(std::vector<float>(7, 3.0f));
    EXPECT_EQ(reportedBytes(), (ReportedBytes{.actionNodes = 272,
                                              .range = 8 * 3 * 5,
                                              .evs = 14,
                                              .misc = 39,
                                              .chanceNodes = 440,
                                              .terminalNodes = 16}));
  }
  // Destruction gives back only the expected-value bytes.
  EXPECT_EQ(
      reportedBytes(),
      (ReportedBytes{
          .actionNodes = 272, .range = 120, .misc = 39, .chanceNodes = 440, .terminalNodes = 16}));
}

// Four threads each append 200 terminal children to one decision. Thread t writes code t and
// amount t, so a mismatch at any index would mean a code and an amount came from different
// appends.
TEST_F(GameNodeTest, ConcurrentChildAddsKeepListsConsistent) {
  constexpr int THREADS = 4;
  constexpr int CHILDREN_PER_THREAD = 200;
  PostFlopPlayerActionNode node(1);
  std::vector<std::thread> threads;
  threads.reserve(THREADS);
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&node, t] {
      for (int i = 0; i < CHILDREN_PER_THREAD; ++i) {
        node.addTerminalChild(static_cast<std::uint8_t>(t), static_cast<std::uint64_t>(t));
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  constexpr std::uint64_t TOTAL = THREADS * CHILDREN_PER_THREAD;
  ASSERT_EQ(node.getActionCount(), TOTAL);
  ASSERT_EQ(node.getChildren().size(), TOTAL);
  for (std::uint64_t i = 0; i < TOTAL; ++i) {
    EXPECT_EQ(node.getActions()[i], node.getAmounts()[i]) << "code and amount added together";
  }
  const ReportedBytes bytes = reportedBytes();
  EXPECT_EQ(bytes.terminalNodes, 8 * TOTAL);
  // Each append grows the list by exactly one slot, so misc ends at 13 bytes per child: 800
  // children give 10400.
  EXPECT_EQ(bytes.misc, 13 * TOTAL);
}

}  // namespace
}  // namespace Keldor
