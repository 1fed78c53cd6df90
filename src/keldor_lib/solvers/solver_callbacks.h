#pragma once
// The five callbacks the bridge hands the engine. They are the only senders
// of the solver's page events; they run on engine threads or inside engine
// calls, so no failure may unwind out of them: every failure is a panic.

#include <string>

namespace keldor {

// "solver_iteration_complete" for a finished report (after "solver_exited")
// and for at most one unfinished report a second.
void solver_progress_callback(double exploitability, double remainingTime, bool finished) noexcept;
// Stops the solver, reports the run as finished at exploitability 100, then
// "error_callback" 4, or 5 when memory ran out.
void solve_error_callback(bool isBadAlloc) noexcept;
// "error_callback" 0, or 5 when memory ran out.
void tree_build_error_callback(bool isBadAlloc) noexcept;
// "post_flop_tree_size_estimated" 0, then "error_callback" 1.
void tree_size_estimation_error_callback() noexcept;
// The crash message only; the node query answers its failure itself.
void hands_from_node_error_callback() noexcept;

// The payload of "solver_iteration_complete": {"exploitability", "remainingTime"}.
std::string write_progress_payload(double exploitability, double remainingTime);

}  // namespace keldor
