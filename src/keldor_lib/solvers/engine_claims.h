#pragma once
// The order the solver's engine operations keep among themselves, on locks of
// their own: the registry's lock is never held across an engine call, these
// are held for as long as an operation runs.
//
// - A build excludes every other build, size estimate and solve start; it
//   cancels a running estimate and waits for it, and for a build before it.
// - A size estimate excludes another estimate: a newer one cancels the older
//   and takes its place, and an estimate still waiting when a newer one comes
//   gives way to it. Estimates are turned away while a build runs or waits.
//   An estimate reads nothing of the built tree, so it may run while training
//   does.
// - A solve start never waits: it is turned away while a build runs.
// - A node query reads the tree under a shared hold that a build takes whole:
//   the build waits for the queries in flight, and queries that come while it
//   runs are turned away, so no query walks a tree that is being replaced.
// - Node queries take turns: one walks the tree at a time, in the order they
//   came, and the others wait for it, never turned away nor timed out, so
//   answers come in the order asked and a burst of walks does not share the
//   cores. A query waits holding the tree, so the tree it walks is the one it
//   was asked of; a build waits for the queries queued before it as for those
//   in flight.
//
// Whether training runs is the engine's own flag, raised before a solve
// returns and lowered when its trainer leaves; the commands read it while they
// hold their claim. Nothing an engine callback runs takes these locks.

#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

namespace keldor {

// An operation turned away, and why, in words the command's error answer uses.
struct Refusal {
  std::string reason;
};

enum class EngineOperation : std::uint8_t { BUILD, ESTIMATE, SOLVE_START };

// One operation's claim of the engine, given back when it goes out of scope;
// or, when refused, the reason.
class EngineClaim {
 public:
  explicit EngineClaim(EngineOperation operation) : operation_(operation), granted_(true) {}
  explicit EngineClaim(Refusal refusal) : refusal_(std::move(refusal)) {}
  EngineClaim(const EngineClaim&) = delete;
  EngineClaim& operator=(const EngineClaim&) = delete;
  EngineClaim(EngineClaim&& other) noexcept;
  EngineClaim& operator=(EngineClaim&&) = delete;
  ~EngineClaim();

  bool granted() const { return granted_; }
  const Refusal& refusal() const { return refusal_; }

 private:
  EngineOperation operation_ = EngineOperation::BUILD;
  bool granted_ = false;
  Refusal refusal_;
};

// Waits until no other build, estimate or solve start runs, cancelling a
// running estimate. Never refused.
EngineClaim claim_engine_for_build();

// Cancels a running estimate and waits for it; refused while a build runs or
// waits. Superseded (an empty reason) when a newer estimate came meanwhile.
EngineClaim claim_engine_for_estimate();

// Refused while a build runs or another solve starts; never waits.
EngineClaim claim_engine_for_solve();

using TreeReadHold = std::shared_lock<std::shared_mutex>;
using TreeReplaceHold = std::unique_lock<std::shared_mutex>;

// A node query's hold on the tree; not held (`owns_lock` false) while a build
// replaces it.
TreeReadHold try_hold_tree_for_reading();

// A build's hold on the tree; waits for the queries in flight.
TreeReplaceHold hold_tree_for_replacing();

// A node query's turn at the engine, passed to the next query in line when it
// goes out of scope.
class NodeQueryTurn {
 public:
  NodeQueryTurn(const NodeQueryTurn&) = delete;
  NodeQueryTurn& operator=(const NodeQueryTurn&) = delete;
  NodeQueryTurn(NodeQueryTurn&&) = delete;
  NodeQueryTurn& operator=(NodeQueryTurn&&) = delete;
  ~NodeQueryTurn();

 private:
  NodeQueryTurn() = default;
  friend NodeQueryTurn wait_for_node_query_turn();
};

// Waits until every node query that asked before this one has had its turn.
NodeQueryTurn wait_for_node_query_turn();

}  // namespace keldor
