/*
 * Keeps the process-wide state behind the engine claims: a mutex-guarded record of which operation
 * runs and how many builds wait, a ticket line for node queries, and a shared mutex over the tree.
 * Each claim function decides under the record's mutex whether to wait, refuse or grant, and a
 * granted claim hands back an EngineClaim whose destructor lowers that operation's flag and wakes
 * every waiter so each rechecks its own condition. Node queries draw a ticket on entry, and
 * NodeQueryTurn's destructor advances the served number to let the next one walk.
 */
#include "engine_claims.h"

#include <condition_variable>
#include <mutex>

#include "solver_registry.h"

namespace keldor {

namespace {

// What runs, and who waits, under `claims.mutex`.
struct Claims {
  std::mutex mutex;
  std::condition_variable released;
  bool building = false;
  bool estimating = false;
  bool starting_solve = false;
  int builds_waiting = 0;
  // The number of the newest estimate; an older one still waiting gives way.
  std::uint64_t latest_estimate = 0;
};

// A function-local static, so the record is built on first use by whichever thread calls first.
Claims& claims() {
  static Claims instance;
  return instance;
}

// Node queries in line: each takes the next ticket and walks when its number
// is served, so they walk one at a time in the order they came.
struct NodeQueryLine {
  std::mutex mutex;
  std::condition_variable turn_passed;
  std::uint64_t next_ticket = 0;
  std::uint64_t serving = 0;
};

NodeQueryLine& node_query_line() {
  static NodeQueryLine instance;
  return instance;
}

std::shared_mutex& tree_mutex() {
  static std::shared_mutex instance;
  return instance;
}

// The running estimate stops at its next node and answers 0.
void cancel_running_estimate() {
  if (PostFlopGTOSolver* solver = registered_solver()) {
    engine_cancel_tree_size_estimation(solver);
  }
}

// Maps an operation to its running flag; SOLVE_START, and any value the switch does not name, land
// on starting_solve.
bool& flag_of(Claims& state, EngineOperation operation) {
  switch (operation) {
    case EngineOperation::BUILD:
      return state.building;
    case EngineOperation::ESTIMATE:
      return state.estimating;
    case EngineOperation::SOLVE_START:
      break;
  }
  return state.starting_solve;
}

}  // namespace

// Moving takes granted_ and leaves the source not granted, so only the new object's destructor
// lowers the flag.
EngineClaim::EngineClaim(EngineClaim&& other) noexcept
    : operation_(other.operation_),
      granted_(std::exchange(other.granted_, false)),
      refusal_(std::move(other.refusal_)) {}

// A refused claim, or one moved from, holds no flag and releases nothing.
EngineClaim::~EngineClaim() {
  if (!granted_) {
    return;
  }
  Claims& state = claims();
  {
    const std::lock_guard lock(state.mutex);
    flag_of(state, operation_) = false;
  }
  // notify_all because builds and estimates wait on the same condition variable, each with a
  // different predicate.
  state.released.notify_all();
}

EngineClaim claim_engine_for_build() {
  Claims& state = claims();
  std::unique_lock lock(state.mutex);
  // Counted before waiting, so estimates and solve starts that arrive while this build waits on a
  // running estimate are refused rather than slipping in ahead.
  ++state.builds_waiting;
  if (state.estimating) {
    cancel_running_estimate();
  }
  // Builds are not ordered among themselves: whichever waiter wakes first with every flag clear
  // takes the engine.
  state.released.wait(
      lock, [&] { return !state.building && !state.estimating && !state.starting_solve; });
  --state.builds_waiting;
  state.building = true;
  return EngineClaim(EngineOperation::BUILD);
}

EngineClaim claim_engine_for_estimate() {
  Claims& state = claims();
  std::unique_lock lock(state.mutex);
  // Tickets count up from 1; a waiting estimate whose ticket is no longer latest_estimate knows a
  // newer one has come.
  const std::uint64_t ticket = ++state.latest_estimate;
  // Estimates waiting before this one give way to it.
  state.released.notify_all();
  if (state.estimating) {
    cancel_running_estimate();
  }
  // Example: estimate 1 waits behind a running one; estimate 2 takes ticket 2 and notifies, so 1
  // wakes, sees latest_estimate 2 and is refused.
  state.released.wait(lock, [&] { return !state.estimating || ticket != state.latest_estimate; });
  if (ticket != state.latest_estimate) {
    // The empty reason marks a superseded estimate.
    return EngineClaim(Refusal{});
  }
  // Checked after the wait, since a build may have started or queued meanwhile.
  if (state.building || state.builds_waiting > 0) {
    return EngineClaim(Refusal{"a tree is being built"});
  }
  state.estimating = true;
  return EngineClaim(EngineOperation::ESTIMATE);
}

EngineClaim claim_engine_for_solve() {
  Claims& state = claims();
  // Never waits on `released`, so the answer comes at once.
  const std::lock_guard lock(state.mutex);
  if (state.building || state.builds_waiting > 0) {
    return EngineClaim(Refusal{"a tree is being built"});
  }
  if (state.starting_solve) {
    return EngineClaim(Refusal{"a solve is starting"});
  }
  state.starting_solve = true;
  return EngineClaim(EngineOperation::SOLVE_START);
}

TreeReadHold try_hold_tree_for_reading() {
  // The lock does not own the mutex when it cannot be taken shared at once, as while a build holds
  // it whole; the caller checks owns_lock.
  return {tree_mutex(), std::try_to_lock};
}

TreeReplaceHold hold_tree_for_replacing() {
  // Blocks until every shared hold has been released.
  return TreeReplaceHold(tree_mutex());
}

NodeQueryTurn::~NodeQueryTurn() {
  NodeQueryLine& line = node_query_line();
  {
    const std::lock_guard lock(line.mutex);
    // Each finished turn advances serving by one, making the next ticket's predicate true.
    ++line.serving;
  }
  line.turn_passed.notify_all();
}

NodeQueryTurn wait_for_node_query_turn() {
  NodeQueryLine& line = node_query_line();
  std::unique_lock lock(line.mutex);
  // Tickets and serving both start at 0, so the first query walks at once.
  const std::uint64_t ticket = line.next_ticket++;
  line.turn_passed.wait(lock, [&] { return line.serving == ticket; });
  return {};
}

}  // namespace keldor
