#include "keldor/solver/post_flop_gto_solver.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include <tbb/info.h>
#include <tbb/task_group.h>

#include "keldor/evaluator/two_plus_two_adapter.h"
#include "keldor/memory/locked_arena.h"
#include "keldor/memory/memory_limits.h"
#include "keldor/memory/memory_report.h"
#include "keldor/tree/active_game_state.h"
#include "keldor/tree/node_pool.h"
#include "keldor/tree/post_flop_tree_builder.h"

namespace Keldor {
namespace {

constexpr double NO_EXPLOITABILITY_YET = std::numeric_limits<double>::max();
constexpr double BYTES_PER_GIBIBYTE = 1024.0 * 1024.0 * 1024.0;
// A size estimate counts up to this many times the physical memory.
constexpr std::uint64_t ESTIMATE_LIMIT_IN_MEMORIES = 2;
constexpr const char* BUILD_FAILED =
    "PostFlopGTOSolver::buildTree - An uncaught exception has been thrown.";

// The cores the process may run on, not all the machine has: a process held
// to a few of them would otherwise ask for more workers than the scheduler
// lets it have, and run that many training threads on those few cores.
int hardwareThreadCount() {
  return std::max(1, tbb::info::default_concurrency());
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// What one run of the tree builder needs besides the node it expands.
struct BuilderRun {
  const PostFlopStartingGameState& state;
  const HandIndexMaps& maps;
  const std::atomic<bool>& cancel;
  bool estimateOnly;
  bool useIsomorphism;
  const Isomorphism& isomorphism;
  TreeSizeLimit* limit;
};

// Builds below `root` as the one task of a graph on a task arena of its own
// with one slot per hardware thread, so subtrees grow on every core. Nothing
// when a task of the builder failed.
std::optional<BuiltTreeStats> runTreeBuilder(const BuilderRun& run, GameNode& root) {
  std::atomic<bool> errorFlag{false};
  BuiltTreeStats stats;
  tbb::task_arena arena(hardwareThreadCount());
  arena.execute([&] {
    tbb::task_group subflow;
    const ActiveGameState active(run.state);
    stats = PostFlopTreeBuilder::buildTree(
        subflow, errorFlag, root, active, static_cast<std::uint16_t>(handCount(run.maps.oop)),
        static_cast<std::uint16_t>(handCount(run.maps.ip)), run.cancel, run.estimateOnly,
        run.useIsomorphism, run.isomorphism, run.limit);
  });
  if (errorFlag.load()) {
    return std::nullopt;
  }
  return stats;
}

const BuiltTreeStats& statsOrThrow(const std::optional<BuiltTreeStats>& stats) {
  if (!stats) {
    throw std::runtime_error(BUILD_FAILED);
  }
  return *stats;
}

// What every solver of the process shares with the others. The arena holds
// the buffers of one tree, so one build or solve start runs at a time in the
// whole process and none while any solver trains; the holder is the solver
// whose tree the arena serves, whose tree the next build of another ends.
struct Tenancy {
  std::mutex mutex;
  std::condition_variable buildEnded;
  std::vector<const PostFlopGTOSolver*> solvers;
  PostFlopGTOSolver* holder = nullptr;
  bool building = false;
};

// Never destroyed: a solver may outlive the static objects of the library.
Tenancy& tenancy() {
  static Tenancy& instance = *new Tenancy;
  return instance;
}

// Throws std::logic_error while a build runs or any solver trains; the
// caller holds the tenancy's mutex.
void requireIdleEngine(const Tenancy& shared) {
  if (shared.building) {
    throw std::logic_error("PostFlopGTOSolver - A build is running.");
  }
  if (std::any_of(shared.solvers.begin(), shared.solvers.end(),
                  [](const PostFlopGTOSolver* solver) { return !solver->getExited(); })) {
    throw std::logic_error("PostFlopGTOSolver - Training is running.");
  }
}

// The process's claim for one build, given back when it goes out of scope;
// refused while another build runs or any solver trains. No solve can begin
// while it is held, so every solver stays exited.
class BuildClaim {
 public:
  BuildClaim() {
    Tenancy& shared = tenancy();
    const std::lock_guard lock(shared.mutex);
    requireIdleEngine(shared);
    shared.building = true;
  }
  BuildClaim(const BuildClaim&) = delete;
  BuildClaim& operator=(const BuildClaim&) = delete;
  ~BuildClaim() {
    Tenancy& shared = tenancy();
    {
      const std::lock_guard lock(shared.mutex);
      shared.building = false;
    }
    shared.buildEnded.notify_all();
  }
};

}  // namespace

PostFlopGTOSolver::PostFlopGTOSolver(HandEvaluatorAbstractAdapter* evaluator,
                                     PRNGAbstractAdapter* prng)
    : exploitability_(NO_EXPLOITABILITY_YET),
      prng_(prng),
      evaluator_(evaluator),
      executor_(hardwareThreadCount()) {
  Tenancy& shared = tenancy();
  const std::lock_guard lock(shared.mutex);
  shared.solvers.push_back(this);
}

PostFlopGTOSolver::~PostFlopGTOSolver() {
  Tenancy& shared = tenancy();
  std::unique_lock lock(shared.mutex);
  // A build of another solver may be ending this one's tree.
  shared.buildEnded.wait(lock, [&] { return !shared.building; });
  std::erase(shared.solvers, this);
  if (shared.holder == this) {
    shared.holder = nullptr;
  }
}

class PostFlopGTOSolver::TreeReplacement {
 public:
  explicit TreeReplacement(PostFlopGTOSolver& solver) : solver_(solver) { mark(true); }
  TreeReplacement(const TreeReplacement&) = delete;
  TreeReplacement& operator=(const TreeReplacement&) = delete;
  ~TreeReplacement() { mark(false); }

 private:
  // Held whole: a query in flight ends first, and the next sees the mark.
  void mark(bool replacing) {
    const std::unique_lock hold(solver_.treeMutex_);
    solver_.replacingTree_ = replacing;
  }

  PostFlopGTOSolver& solver_;
};

std::uint64_t PostFlopGTOSolver::buildTree(const PostFlopStartingGameState& state,
                                           bool computeIsomorphism) {
  CancellableCalls::Call call(cancellableCalls_);
  return buildTree(state, computeIsomorphism, call);
}

std::uint64_t PostFlopGTOSolver::buildTree(const PostFlopStartingGameState& state,
                                           bool computeIsomorphism, CancellableCalls::Call& call) {
  const BuildClaim claim;
  // Copied first: `state` may be the solver's own, which the reset clears.
  PostFlopStartingGameState spot = state;
  // Refused before the reset, so a refused spot leaves the last tree usable.
  const Board board = paddedBoard(spot.board());
  requireChipsFit(spot);
  MemoryReport::reset();
  const TreeReplacement replacement(*this);
  takeArena();
  reset();
  // Past the reset, a build that fails or is cancelled leaves no tree, never
  // a part of one.
  try {
    const std::uint64_t bytes =
        growTree(std::move(spot), board, computeIsomorphism, call.cancelled());
    // A cancel that came after the builder had finished still wins.
    if (call.finish()) {
      reset();
      return 0;
    }
    return bytes;
  } catch (...) {
    reset();
    throw;
  }
}

std::uint64_t PostFlopGTOSolver::growTree(PostFlopStartingGameState spot, const Board& board,
                                          bool computeIsomorphism,
                                          const std::atomic<bool>& cancelled) {
  state_ = std::move(spot);
  root_ = std::make_unique<PostFlopPlayerActionNode>(0);
  if (computeIsomorphism) {
    isomorphism_.compute(state_);
  }
  *handIndexMaps_ = buildHandIndexMaps(state_);
  buildHandStrengthTables(board);

  // Counted first, without creating a node, so that a tree the memory cannot
  // hold is refused before any of it is allocated.
  TreeSizeLimit limit(availableMemoryBytes());
  statsOrThrow(runTreeBuilder(
      {state_, *handIndexMaps_, cancelled, true, computeIsomorphism, isomorphism_, &limit},
      *root_));
  if (!cancelled.load() && limit.exceeded.load()) {
    std::cout << "Game Tree Size: more than the "
              << static_cast<double>(limit.maxBytes) / BYTES_PER_GIBIBYTE
              << " GB of memory available\n";
    throw std::bad_alloc();
  }
  builtTreeStats_ = statsOrThrow(runTreeBuilder(
      {state_, *handIndexMaps_, cancelled, false, computeIsomorphism, isomorphism_, nullptr},
      *root_));
  buffersPending_ = true;
  return builtTreeStats_.treeBytes();
}

std::uint64_t PostFlopGTOSolver::estimateTreeSize(const PostFlopStartingGameState& state,
                                                  bool computeIsomorphism) {
  CancellableCalls::Call call(cancellableCalls_);
  return estimateTreeSize(state, computeIsomorphism, call);
}

std::uint64_t PostFlopGTOSolver::estimateTreeSize(const PostFlopStartingGameState& state,
                                                  bool computeIsomorphism,
                                                  CancellableCalls::Call& call) {
  const std::atomic<bool>& cancelled = call.cancelled();
  requireChipsFit(state);
  Isomorphism isomorphism;
  if (computeIsomorphism) {
    isomorphism.compute(state);
  }
  const HandIndexMaps maps = buildHandIndexMaps(state);

  // The builder never touches the node it is given when only counting.
  PostFlopPlayerActionNode throwAwayRoot(0);
  const auto start = std::chrono::steady_clock::now();
  TreeSizeLimit limit(ESTIMATE_LIMIT_IN_MEMORIES * physicalMemoryBytes());
  const std::optional<BuiltTreeStats> stats = runTreeBuilder(
      {state, maps, cancelled, true, computeIsomorphism, isomorphism, &limit}, throwAwayRoot);
  std::cout << "[Timing] PostFlopTreeBuilder::buildTree(): " << millisecondsSince(start) << " ms\n";

  statsOrThrow(stats);
  // Past twice the machine's memory the count stops: the answer is then only
  // known to exceed it, and says so plainly by being that much larger.
  std::uint64_t size = stats->treeBytes();
  if (limit.exceeded.load() && !cancelled.load()) {
    std::cout << "Game Tree Size: more than "
              << static_cast<double>(limit.maxBytes) / BYTES_PER_GIBIBYTE
              << " GB, twice the machine's memory\n";
    size = limit.countedBytes.load();
  } else if (!cancelled.load()) {
    std::cout << "Game Tree Size: " << static_cast<double>(size) / BYTES_PER_GIBIBYTE << " GB\n"
              << "Number Of PostFlopActionNodes: " << stats->actionNodes.load() << "\n";
  }
  // A cancel that came after the builder finished still wins.
  return call.finish() ? 0 : size;
}

void PostFlopGTOSolver::solve(std::uint64_t maxIterations, float targetExploitability,
                              bool /*forwardedFlag*/, bool useSimd,
                              const TrainingProgressCallback& progress) {
  // A stop request is kept: it may have come between `beginSolve` and here.
  exited_ = false;
  double reachNormaliser = 0.0;
  PostFlopPlayerActionNode* root = nullptr;
  try {
    root = getRoot();
    if (buffersPending_) {
      reserveArena();
      handOutRegretBlocks(*root);
    }
    buffersPending_ = false;
    reachNormaliser = computeReachNormaliser();
  } catch (...) {
    exited_ = true;
    throw;
  }

  // The trainer counts into the solver's own counter: it raises `exited` as
  // it leaves, and a host may build again the moment it sees that, so
  // nothing of the solver may be written after the call.
  TwoPlayerCFR::train(executor_, *root, maxIterations, targetExploitability, state_,
                      handIndexMaps_->oop, handIndexMaps_->ip, handStrengthTables_, isomorphism_,
                      reachNormaliser, exploitability_, exited_, stopRequested_, iterations_,
                      useSimd, progress);
}

void PostFlopGTOSolver::beginSolve() {
  Tenancy& shared = tenancy();
  const std::lock_guard lock(shared.mutex);
  requireIdleEngine(shared);
  stopRequested_ = false;
  exited_ = false;
}

void PostFlopGTOSolver::abandonSolve() {
  exited_ = true;
}

void PostFlopGTOSolver::cancelTreeSizeEstimation() {
  cancellableCalls_.cancelRunning();
}

bool PostFlopGTOSolver::stop() {
  const bool exited = exited_.load();
  stopRequested_ = true;
  return exited;
}

PostFlopPlayerActionNode* PostFlopGTOSolver::getRoot() const {
  if (!root_) {
    throw std::runtime_error("Root node is nullptr");
  }
  return root_.get();
}

const TwoPlusTwoAdapter& PostFlopGTOSolver::getTwoPlusTwoAdapter() const {
  return dynamic_cast<const TwoPlusTwoAdapter&>(*evaluator_);
}

std::shared_lock<WriterFirstMutex> PostFlopGTOSolver::holdTreeForReading() const {
  std::shared_lock hold(treeMutex_);
  if (replacingTree_) {
    throw std::logic_error("PostFlopGTOSolver - A build is replacing the tree.");
  }
  return hold;
}

void PostFlopGTOSolver::reset() {
  // The tree goes before the arena: its nodes point into it.
  dropTree();
  stopRequested_ = false;
  exited_ = true;
  LockedArena::release();
  // What the old tree held goes back to the system, not only to the
  // allocators: its nodes' chunks, and the pages of its display values and
  // tables, which the process allocator would keep in its heaps (one per
  // thread that allocated them) for whatever comes next. Without this every
  // tree of a session would add to what the process holds; only the build
  // pays for it, once per tree.
  NodePool::releaseCarvingChunks();
  malloc_trim(0);
}

void PostFlopGTOSolver::dropTree() {
  state_ = PostFlopStartingGameState();
  root_.reset();
  iterations_ = 0;
  exploitability_ = NO_EXPLOITABILITY_YET;
  *handIndexMaps_ = {filledHandIndexMap(0), filledHandIndexMap(0)};
  handStrengthTables_ = HandStrengthTables();
  builtTreeStats_ = BuiltTreeStats();
  buffersPending_ = false;
}

void PostFlopGTOSolver::takeArena() {
  PostFlopGTOSolver* previous = nullptr;
  {
    Tenancy& shared = tenancy();
    const std::lock_guard lock(shared.mutex);
    previous = std::exchange(shared.holder, this);
  }
  // Outside the tenancy's lock, which a solver's destructor waits on; the
  // build's claim keeps every other build and solve away meanwhile, and no
  // query holds the tree it waits for longer than its own reading.
  if (previous != nullptr && previous != this) {
    const std::unique_lock hold(previous->treeMutex_);
    previous->dropTree();
  }
}

void PostFlopGTOSolver::buildHandStrengthTables(const Board& board) {
  const TwoPlusTwoAdapter& evaluator = getTwoPlusTwoAdapter();
  Keldor::buildHandStrengthTables(handStrengthTables_, board, *handIndexMaps_,
                                  {evaluator.handRanks(), TwoPlusTwoAdapter::HAND_RANKS_SIZE});
}

double PostFlopGTOSolver::computeReachNormaliser() const {
  return Keldor::computeReachNormaliser(state_);
}

void PostFlopGTOSolver::handOutRegretBlocks(PostFlopPlayerActionNode& root) {
  const std::unique_lock hold(treeMutex_);
  try {
    TwoPlayerCFR::allocateRegretBlocks(root);
  } catch (...) {
    // Training meets the same failure at the same node, after its own checks
    // of the spot, and reports it in its terms; nothing is written meanwhile.
  }
}

void PostFlopGTOSolver::reserveArena() const {
  const auto start = std::chrono::steady_clock::now();
  LockedArena::reserve(builtTreeStats_.regretBufferBytes.load());
  std::cout << "Buffer allocation took: " << millisecondsSince(start) << " ms\n";
}

}  // namespace Keldor
