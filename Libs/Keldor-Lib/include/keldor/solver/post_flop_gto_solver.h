#pragma once
// The one object that holds a spot between calls of the engine interface: the
// starting state of the last build, its game tree, the per-hand tables every
// later step indexes by, the suit isomorphism, the build statistics, the
// flags other threads read and set, the last measured exploitability and the
// task arena training runs on.
//
// A build replaces everything of the previous spot and counts the bytes its
// regrets and strategy sums will need; the first solve on the tree reserves
// the locked arena for them in one piece, so training never pages or calls
// the general allocator per node. Later solves on the same tree continue from
// the stored regrets, strategy sums and iteration count. A size estimate runs
// the same builder without creating nodes and leaves the stored spot alone,
// so a later solve or node query always works on the last successful build.
//
// Training owns the tree from the moment a solve begins until it has exited.
// The arena is the process's, so it serves one tree at a time, whatever the
// number of solvers: one build or solve start runs at a time in the process,
// each refused while any solver trains, and a build ends the tree of the
// solver that held the arena before it, which then has no tree. A size
// estimate reads only the spot it is given, so it runs beside training as
// beside a build. Node queries read the tree while it trains, under the
// nodes' own locks, and side by side under the tree's shared hold, which
// lets a build or solve in before every query that comes after it: one that
// comes while a build waits for the tree or replaces it is refused, having
// waited at most for the queries already reading, never for the build. The
// flags are atomics that the stop, cancel and reader functions may touch from
// any thread at any time; a cancel stops the estimates and builds running
// when it comes (CancellableCalls).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include <tbb/task_arena.h>

#include "keldor/isomorphism/isomorphism.h"
#include "keldor/solver/cancellable_calls.h"
#include "keldor/solver/writer_first_mutex.h"
#include "keldor/training/hand_strength_tables.h"
#include "keldor/training/training_priority.h"
#include "keldor/training/two_player_cfr.h"
#include "keldor/tree/built_tree_stats.h"
#include "keldor/tree/post_flop_player_action_node.h"
#include "keldor/tree/post_flop_starting_game_state.h"

namespace Keldor {

class HandEvaluatorAbstractAdapter;
class PRNGAbstractAdapter;
class TwoPlusTwoAdapter;

class PostFlopGTOSolver {
 public:
  // Neither pointer is owned; both must outlive the solver. The evaluator must
  // be the TwoPlusTwoAdapter, whose rank table the strength tables read; the
  // random source is only kept.
  PostFlopGTOSolver(HandEvaluatorAbstractAdapter* evaluator, PRNGAbstractAdapter* prng);
  // Only when no call of this solver runs; waits for a build of another
  // solver, which may be ending this one's tree.
  ~PostFlopGTOSolver();
  PostFlopGTOSolver(const PostFlopGTOSolver&) = delete;
  PostFlopGTOSolver& operator=(const PostFlopGTOSolver&) = delete;

  // Ends the tree of the solver that held the arena, if another, and resets
  // this one, then builds the tree and tables of `state`; returns the tree's
  // size in bytes, or 0 when a cancel reached `call` before it finished
  // (leaving no tree). The arena is left released for the first solve. The
  // tree is counted before it is built: std::bad_alloc, before any node is
  // allocated, when it would take more than the memory available.
  // Throws std::logic_error while any solver of the process trains or builds,
  // std::out_of_range for a board of more than five cards and for chip
  // amounts a tree cannot hold (requireChipsFit), all leaving the solver as
  // it was; std::runtime_error when the builder failed and
  // std::invalid_argument for a range card outside 1..52 ("Input cards are
  // not valid."), leaving no tree (nor a part of one). The flat interface
  // refuses every spot that breaks a rule of a valid spot before it comes
  // here.
  std::uint64_t buildTree(const PostFlopStartingGameState& state, bool computeIsomorphism,
                          CancellableCalls::Call& call);
  // The same as a call of its own, reached by the cancels sent while it runs.
  std::uint64_t buildTree(const PostFlopStartingGameState& state, bool computeIsomorphism);

  // The size in bytes a build of `state` would return, or 0 when a cancel
  // reached `call` before it finished; changes nothing the solver holds.
  // Counting stops once the size passes twice the machine's physical memory:
  // the answer is then the count so far, which is larger than that. Throws as
  // buildTree for the spot, but runs beside a build or training.
  std::uint64_t estimateTreeSize(const PostFlopStartingGameState& state, bool computeIsomorphism,
                                 CancellableCalls::Call& call);
  std::uint64_t estimateTreeSize(const PostFlopStartingGameState& state, bool computeIsomorphism);

  // Trains the built tree until a stop request, `maxIterations` (0 = no limit)
  // or `targetExploitability` (percent of the pot, 0 = none) ends it,
  // reporting through `progress`. `forwardedFlag` has no effect on training.
  // Throws std::runtime_error "Root node is nullptr" when there is no tree,
  // std::bad_alloc when the arena cannot be reserved or memory runs out
  // while training, std::runtime_error when training fails; after a failure
  // `exited` is true.
  void solve(std::uint64_t maxIterations, float targetExploitability, bool forwardedFlag,
             bool useSimd, const TrainingProgressCallback& progress);

  // Marks training as running and forgets an earlier stop request, on the
  // caller's thread before training starts on another, so a stop sent the
  // moment a solve was asked for reaches that run and nobody sees it exited
  // before it began. `abandonSolve` undoes it when training never starts.
  // Throws std::logic_error, changing nothing, while any solver of the
  // process trains or builds. `solve` itself does not test: callers that
  // share the solver between threads begin every solve here.
  void beginSolve();
  void abandonSolve();

  // The calls a cancel stops; a caller that does work of its own before a
  // build or an estimate opens the call first, so a cancel sent meanwhile
  // reaches it.
  CancellableCalls& cancellableCalls() { return cancellableCalls_; }

  // Makes every size estimate and build running now stop and answer 0.
  void cancelTreeSizeEstimation();

  // Asks training to end before its next iteration; answers whether it had
  // already exited.
  bool stop();

  double getExploitability() const { return exploitability_.load(); }
  bool getStopRequested() const { return stopRequested_.load(); }
  bool getExited() const { return exited_.load(); }

  // Node queries read the tree under this shared hold. The first solve on a
  // tree takes it whole while it hands out the regret blocks, the one change
  // training makes to the nodes themselves; a build takes it whole to mark
  // the tree as being replaced, and again to clear the mark once its tree is
  // in place, so a query either ends before the build changes anything or
  // finds the mark. Throws std::logic_error, holding nothing, while the mark
  // is set. A build or solve that asks for the tree goes before every query
  // that asks after it, so it waits only for the queries already reading,
  // however many follow; those wait for it (a query that waited for a build
  // then finds the mark). No host code runs under the hold, and no holder
  // takes it again: a query's error callback may build.
  std::shared_lock<WriterFirstMutex> holdTreeForReading() const;

  // The root of the current tree; std::runtime_error "Root node is nullptr"
  // when there is none.
  PostFlopPlayerActionNode* getRoot() const;
  // The same, or null when there is no tree.
  PostFlopPlayerActionNode* getRootIfBuilt() const { return root_.get(); }

  const PostFlopStartingGameState& getState() const { return state_; }
  const HandIndexMaps& getHandIndexMaps() const { return *handIndexMaps_; }
  const HandStrengthTables& getHandStrengthTables() const { return handStrengthTables_; }
  const Isomorphism& getIsomorphism() const { return isomorphism_; }
  const BuiltTreeStats& getBuiltTreeStats() const { return builtTreeStats_; }
  // The evaluator as the TwoPlusTwoAdapter it must be (std::bad_cast otherwise).
  const TwoPlusTwoAdapter& getTwoPlusTwoAdapter() const;

 private:
  // Marks the tree as being replaced for as long as a build runs.
  class TreeReplacement;

  // Back to an empty solver before a build: no spot, no tree, cleared tables
  // and statistics, the arena released.
  void reset();
  // No spot and no tree; the flags stay as they are.
  void dropTree();
  // Makes this solver the one whose tree the arena serves, ending the tree of
  // the one before, which no query then reads.
  void takeArena();

  // Stores `spot` and builds its tree and tables on the reset solver; the
  // tree's size in bytes, or 0 when cancelled.
  std::uint64_t growTree(PostFlopStartingGameState spot, const Board& board,
                         bool computeIsomorphism, const std::atomic<bool>& cancelled);

  // Tables of the stored spot, on `board` (the stored board, padded).
  void buildHandStrengthTables(const Board& board);
  double computeReachNormaliser() const;

  // Commits and locks the arena for the regrets and strategy sums of the
  // built tree. The build counts exactly the floats the decisions take, and
  // the whole block is resident, so it has nothing to spare.
  void reserveArena() const;
  // Gives the tree's decisions their blocks of the arena while no query reads.
  void handOutRegretBlocks(PostFlopPlayerActionNode& root);

  PostFlopStartingGameState state_;
  std::unique_ptr<PostFlopPlayerActionNode> root_;
  std::atomic<std::uint64_t> iterations_ = 0;
  std::atomic<double> exploitability_;
  CancellableCalls cancellableCalls_;
  std::atomic<bool> stopRequested_{true};
  std::atomic<bool> exited_{true};
  HandStrengthTables handStrengthTables_;
  AlignedUniquePtr<HandIndexMaps> handIndexMaps_;
  Isomorphism isomorphism_;
  BuiltTreeStats builtTreeStats_;
  bool buffersPending_ = false;
  PRNGAbstractAdapter* prng_;
  HandEvaluatorAbstractAdapter* evaluator_;
  tbb::task_arena executor_;
  TrainingPriority trainingPriority_{executor_};
  mutable WriterFirstMutex treeMutex_;
  // Set under `treeMutex_` held whole while a build replaces the tree.
  bool replacingTree_ = false;
};

}  // namespace Keldor
