#pragma once
// Starting and stopping training on the registered solver: the bodies of
// "solve_post_flop" and "stop_post_flop", which the solve error callback also
// runs.

namespace keldor {

// Sets the engine's stop flag; when training had already exited, reports the
// run as finished itself, since the engine will not report again.
void stop_post_flop_solver();

// Starts training towards the stored target, or without a target (until
// stopped) once a run has come within 0.02 of it.
void solve_post_flop_solver();

}  // namespace keldor
