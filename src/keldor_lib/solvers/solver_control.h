#pragma once
// Starting and stopping training on the registered solver: the bodies of
// "solve_post_flop" and "stop_post_flop", which the solve error callback also
// runs.

#include <optional>

#include "engine_claims.h"

namespace keldor {

// Sets the engine's stop flag; when training had already exited, reports the
// run as finished itself, since the engine will not report again. The engine
// marks training as running before a solve returns, so a stop always reaches
// the run that the last solve started.
void stop_post_flop_solver();

// Starts training towards the stored target, or without a target (until
// stopped) once a run has come within 0.02 of it. Refused while training runs
// already or a tree is being built, and when no build has succeeded since the
// last one started.
std::optional<Refusal> solve_post_flop_solver();

// Whether the registered solver is training; false without a solver.
bool engine_training_runs();

}  // namespace keldor
