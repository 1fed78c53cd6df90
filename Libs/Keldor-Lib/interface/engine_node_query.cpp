// Node queries: the result views of the node at the end of a path, on the
// caller's thread, possibly while training runs. Queries of one tree read it
// side by side under its shared hold, which a build or solve that asks for
// the tree gets before any query that asks after it; a query that finds a
// build replacing the tree fails at once instead of waiting for it. Each
// query takes the hold once: asked for again while a build waits, it would
// wait for the build, which waits for it. A failed query writes its
// line and calls its error callback only once it holds nothing of the tree,
// so the callback may call the engine again, a build of the same solver
// included.

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "failure_line.h"
#include "keldor/solver/node_hand_records.h"
#include "keldor/solver/node_query.h"
#include "keldor/solver/post_flop_gto_solver.h"
#include "keldor_engine.h"

using namespace Keldor;

namespace {

constexpr const char* HANDS_FAILED = "Get Node Hands Error: ";
constexpr const char* ACTIONS_FAILED = "Get Node Actions Error: ";

// A failure while the node's actions were collected, told apart from the
// rest of a hands query by its line.
struct NodeActionsFailure {};

// All zeros when the host passes no entries.
std::vector<std::uint64_t> copyPath(const std::uint64_t* path, std::uint64_t pathLength) {
  std::vector<std::uint64_t> copy(pathLength, 0);
  if (path != nullptr) {
    std::copy_n(path, pathLength, copy.begin());
  }
  return copy;
}

Board storedBoard(const PostFlopGTOSolver& solver) {
  return paddedBoard(solver.getState().board());
}

NodeQuery nodeQueryOf(const PostFlopGTOSolver& solver) {
  return {solver.getState(), solver.getHandIndexMaps(), solver.getHandStrengthTables(),
          solver.getIsomorphism(), solver.getTwoPlusTwoAdapter()};
}

// The player's range weights on the combinations its map keeps, 0 elsewhere.
void fillRangeReach(CombinationReach& reach, const std::vector<RangeEntry>& range,
                    const HandIndexMap& map) {
  reach.fill(0.0);
  for (const RangeEntry& entry : range) {
    const std::size_t index = COMBINATION_INDEX.at((entry.card1 - 1) * 52 + (entry.card2 - 1));
    if (map.at(index) != NOT_IN_RANGE) {
      reach[index] = static_cast<double>(entry.weight);
    }
  }
}

// Both arrays of a node's actions until they are handed to the caller.
struct OwnedNodeActions {
  std::unique_ptr<std::uint64_t[]> codes;
  std::unique_ptr<std::uint64_t[]> amounts;
  std::uint64_t count = 0;

  NodeActions release() { return NodeActions{codes.release(), amounts.release(), count}; }
};

// The actions of the node at the end of `path`, for a caller that holds the
// tree for reading; none at a chance or terminal node.
OwnedNodeActions nodeActions(PostFlopGTOSolver& solver, const std::vector<std::uint64_t>& path) {
  const Board board = storedBoard(solver);
  const NodeActionList list =
      nodeQueryOf(solver).collectNodeActions(*solver.getRoot(), path, board, board, 0);
  OwnedNodeActions actions;
  if (list.kind != PLAYER_ACTION_NODE) {
    return actions;
  }
  actions.count = list.actionCodes.size();
  actions.codes = std::make_unique<std::uint64_t[]>(actions.count);
  actions.amounts = std::make_unique<std::uint64_t[]>(actions.count);
  std::copy(list.actionCodes.begin(), list.actionCodes.end(), actions.codes.get());
  std::copy(list.amounts.begin(), list.amounts.end(), actions.amounts.get());
  return actions;
}

struct NodeHandsDeleter {
  void operator()(NodeHand* hands) const { releaseNodeHands(hands, NUM_OF_COMBINATIONS); }
};
using OwnedNodeHands = std::unique_ptr<NodeHand[], NodeHandsDeleter>;

// The walk's records of both players and where it ended; the hand records of
// the player who acts there, when it ends at a player node.
OwnedNodeHands collectHands(PostFlopGTOSolver& solver, std::span<const std::uint64_t> path,
                            NodeWalkResult& walk) {
  const HandIndexMaps& maps = solver.getHandIndexMaps();
  auto records = std::make_unique<std::array<NodeQueryResult, 2>>();
  NodeQueryResult& oop = (*records)[0];
  NodeQueryResult& ip = (*records)[1];
  fillRangeReach(oop.reach, solver.getState().oopRange(), maps.oop);
  fillRangeReach(ip.reach, solver.getState().ipRange(), maps.ip);
  walk = {0, PLAYER_ACTION_NODE};
  GameNode* root = solver.getRootIfBuilt();
  if (root == nullptr) {
    return nullptr;
  }
  const Board board = storedBoard(solver);
  walk = nodeQueryOf(solver).collectNodeHands(oop, ip, *root, path, board, board,
                                              solver.getState().startingPot(), 0, 0, 0);
  if (walk.kind != PLAYER_ACTION_NODE) {
    return nullptr;
  }
  const NodeQueryResult& acting = walk.player == 0 ? oop : ip;
  if (acting.handCount == 0) {
    return nullptr;
  }
  return OwnedNodeHands(packNodeHands(acting, walk.player == 0 ? maps.oop : maps.ip));
}

// The whole answer of a hands query, read under the tree's shared hold.
NodeHands readNodeHands(PostFlopGTOSolver& solver, const std::vector<std::uint64_t>& path) {
  const auto tree = solver.holdTreeForReading();
  NodeWalkResult walk{};
  OwnedNodeHands hands = collectHands(solver, path, walk);
  OwnedNodeActions actions;
  try {
    actions = nodeActions(solver, path);
  } catch (...) {
    throw NodeActionsFailure{};
  }
  auto pathRecord = std::make_unique<std::uint64_t[]>(path.size());
  std::copy(path.begin(), path.end(), pathRecord.get());

  NodeHands answer{};
  answer.handCount = hands ? NUM_OF_COMBINATIONS : 0;
  answer.hands = hands.release();
  answer.actions = actions.release();
  answer.kind = walk.kind;
  answer.player = static_cast<std::uint64_t>(walk.player);
  answer.path = path.empty() ? nullptr : pathRecord.release();
  answer.pathLength = path.size();
  return answer;
}

}  // namespace

NodeHands engine_get_hands_from_node(PostFlopGTOSolver* solver, const uint64_t* path,
                                     uint64_t pathLength, NodeQueryErrorCallback error) noexcept {
  if (solver == nullptr) {
    return NodeHands{};
  }
  const char* line = HANDS_FAILED;
  try {
    return readNodeHands(*solver, copyPath(path, pathLength));
  } catch (const NodeActionsFailure&) {
    line = ACTIONS_FAILED;
  } catch (...) {
    // Reported below, once the failed query holds nothing of the tree.
  }
  writeFailureLine(line);
  callBack(error);
  return NodeHands{};
}

void engine_delete_node_hands(NodeHands hands) noexcept {
  try {
    releaseNodeHands(hands.hands, hands.handCount);
    delete[] hands.path;
    engine_delete_node_actions(hands.actions);
  } catch (...) {
    writeFailureLine("Delete All Node Hands Error: ");
  }
}

NodeActions engine_get_node_actions(PostFlopGTOSolver* solver, const uint64_t* path,
                                    uint64_t pathLength, NodeQueryErrorCallback error) noexcept {
  if (solver == nullptr) {
    return NodeActions{};
  }
  try {
    const auto tree = solver->holdTreeForReading();
    return nodeActions(*solver, copyPath(path, pathLength)).release();
  } catch (...) {
    // Reported below, once the failed query holds nothing of the tree.
  }
  writeFailureLine(ACTIONS_FAILED);
  callBack(error);
  return NodeActions{};
}

void engine_delete_node_actions(NodeActions actions) noexcept {
  try {
    delete[] actions.actionCodes;
    delete[] actions.amounts;
  } catch (...) {
    writeFailureLine("Delete Node Actions Error: ");
  }
}
