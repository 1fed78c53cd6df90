#pragma once
// Builds the betting game tree of a spot, in parallel.
//
// Every decision gets a check (or a fold and a call when facing a bet) and
// one child per legal bet or raise amount; a street that closes leads to a
// chance node that deals every card not on the board (only representative
// cards when the suit isomorphism is used), until the river is complete. Each
// child subtree is built as a task of its parent's task group, so subtrees
// grow on all threads of the caller's task arena, and each call joins its
// group before returning. The returned statistics size the locked arena and
// the tree; an estimate-only build runs the same recursion, creates no node,
// and allocates nothing per node.
//
// Nothing is thrown out of a build: a failure sets the shared error flag and
// every call that starts afterwards returns zeros, as does every call after
// the cancel flag is set or the size limit is passed. The caller tests the
// flag once the build returns.

#include <atomic>
#include <cstdint>

#include <tbb/task_group.h>

#include "keldor/isomorphism/isomorphism.h"
#include "keldor/tree/active_game_state.h"
#include "keldor/tree/built_tree_stats.h"
#include "keldor/tree/chance_node.h"
#include "keldor/tree/game_node.h"
#include "keldor/tree/post_flop_player_action_node.h"

namespace Keldor {

// A bound on the bytes a build may count. Each decision adds what it and its
// terminal children take as it is expanded; once the count passes `maxBytes`,
// `exceeded` is set and the build stops as if cancelled, so counting a tree
// of any size takes bounded time.
struct TreeSizeLimit {
  explicit TreeSizeLimit(std::uint64_t bytes) : maxBytes(bytes) {}

  // Adds `bytes`; answers false once the count is past the bound.
  bool count(std::uint64_t bytes);

  const std::uint64_t maxBytes;
  std::atomic<std::uint64_t> countedBytes{0};
  std::atomic<bool> exceeded{false};
};

class PostFlopTreeBuilder {
 public:
  using ActiveGameState = Keldor::ActiveGameState;
  using BuiltTreeStats = Keldor::BuiltTreeStats;

  // Expands `node` (whose kind matches the state's node type; when
  // estimating, a throw-away action node that is never touched) and returns
  // the statistics of the subtree below it. `subflow` takes the child tasks.
  static BuiltTreeStats buildTree(tbb::task_group& subflow, std::atomic<bool>& errorFlag,
                                  GameNode& node, const ActiveGameState& state,
                                  std::uint16_t oopHands, std::uint16_t ipHands,
                                  const std::atomic<bool>& cancel, bool estimateOnly,
                                  bool useIsomorphism, const Isomorphism& isomorphism,
                                  TreeSizeLimit* limit = nullptr);

 private:
  // What stays fixed for one build.
  struct BuildContext {
    std::atomic<bool>& errorFlag;
    const std::atomic<bool>& cancel;
    std::uint16_t hands[2];  // OOP, IP
    bool estimateOnly;
    bool useIsomorphism;
    const Isomorphism& isomorphism;
    TreeSizeLimit* limit;  // null: unbounded
  };

  static BuiltTreeStats build(const BuildContext& context, tbb::task_group& subflow, GameNode& node,
                              const ActiveGameState& state);
  static BuiltTreeStats expandPlayerNode(const BuildContext& context, tbb::task_group& subflow,
                                         GameNode& node, const ActiveGameState& state);
  static BuiltTreeStats expandChanceNode(const BuildContext& context, tbb::task_group& subflow,
                                         GameNode& node, const ActiveGameState& state);
  static GameNode& addDealtChild(ChanceNode& node, CardValue card, const ActiveGameState& child);
  static void spawnChild(const BuildContext& context, tbb::task_group& subflow,
                         BuiltTreeStats& accumulator, GameNode& child,
                         const ActiveGameState& childState);
};

}  // namespace Keldor
