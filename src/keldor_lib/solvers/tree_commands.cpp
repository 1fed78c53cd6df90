/*
 * Turns the two tree commands into work on the blocking pool and their answers into replies.
 * run_tree_command reads and bounds-checks the "payload" spot on the calling thread, then hands it
 * to a blocking body whose TreeAnswer becomes either the size as text or a refusal as the
 * command's error. The build body holds the engine claim and the tree hold for its whole run, and
 * it keeps the registry's flag and spot in step with the engine's tree. The estimate body only
 * reads the registered solver.
 */
#include "tree_commands.h"

#include <string>

#include "command_args.h"
#include "engine_marshalling.h"
#include "solver_callbacks.h"
#include "solver_commands.h"
#include "solver_control.h"
#include "solver_registry.h"
#include "starting_params_bounds.h"
#include "starting_params_validation.h"

namespace keldor {

namespace {

using Body = TreeAnswer (*)(const IPostFlopStartingParameters&);

// Reads "payload" here, runs `body` on the blocking pool and answers its size
// from there, or its refusal as the command's error. A body that fails as a
// task is fatal.
void run_tree_command(std::string_view command, Body body, const nlohmann::json& args,
                      const Reply& reply) {
  ReadResult<IPostFlopStartingParameters> params = read_starting_params_arg(args);
  if (!params.ok()) {
    reply(invalid_args("payload", command, params.error()));
    return;
  }
  if (const std::optional<std::string> problem = starting_params_out_of_bounds(params.value())) {
    reply(invalid_args("payload", command, *problem));
    return;
  }
  // The command name is copied into the task because the view passed in need not outlive it, and
  // the parsed spot is moved in.
  blocking_pool().spawn(
      [command = std::string(command), body, params = std::move(params).value(), reply] {
        TreeAnswer answer;
        try {
          answer = body(params);
        } catch (...) {
          // Any exception from a body ends the process instead of becoming a reply.
          panic(command + " failed as a task");
        }
        if (const auto* refusal = std::get_if<Refusal>(&answer)) {
          reply(refused(command, *refusal));
        } else {
          // A size is sent as decimal text, so 4096 bytes is answered as "4096" and a failure as
          // "0".
          reply(CommandReply{false, std::to_string(std::get<std::uint64_t>(answer))});
        }
      });
}

}  // namespace

TreeAnswer build_post_flop_tree_blocking(const IPostFlopStartingParameters& params) {
  // The claim is held until the function returns, which covers the build and the state update.
  const EngineClaim claim = claim_engine_for_build();
  if (engine_training_runs()) {
    return Refusal{"training is running; stop it first"};
  }
  const TreeReplaceHold tree = hold_tree_for_replacing();
  PostFlopGTOSolver* solver = with_solver_state([](PostFlopSolverState& state) {
    // The flag is cleared before validation and building, so an invalid spot or a failed build
    // leaves no tree marked as built.
    state.game_tree_built = false;
    return state.solver;
  });
  const bool valid = validate_starting_params(params);
  if (solver == nullptr || !valid) {
    tree_build_error_callback(false);
    // An invalid spot goes through the same error callback as an engine failure and answers 0
    // without reaching the engine.
    return std::uint64_t{0};
  }
  std::uint64_t size = 0;
  {
    // The marshalled record only has to live through the engine call, so it is scoped to it.
    const MarshalledStartingParams marshalled(params);
    size =
        engine_build_post_flop_tree(solver, marshalled.record(), true, tree_build_error_callback);
  }
  if (size != 0) {
    with_solver_state([&](PostFlopSolverState& state) {
      // The stored spot is a clone of the submitted one.
      state.starting_params = clone_starting_params(params);
      state.game_tree_built = true;
    });
  }
  return size;
}

TreeAnswer estimate_post_flop_tree_size_blocking(const IPostFlopStartingParameters& params) {
  const EngineClaim claim = claim_engine_for_estimate();
  if (!claim.granted()) {
    // A refusal with an empty reason is answered as size 0. Any other refusal is passed on as the
    // command's error.
    if (claim.refusal().reason.empty()) {
      return std::uint64_t{0};
    }
    return claim.refusal();
  }
  PostFlopGTOSolver* solver = registered_solver();
  const bool valid = validate_starting_params(params);
  if (solver == nullptr || !valid) {
    tree_size_estimation_error_callback();
    return std::uint64_t{0};
  }
  const MarshalledStartingParams marshalled(params);
  return engine_estimate_post_flop_tree_size(solver, marshalled.record(), true,
                                             tree_size_estimation_error_callback);
}

void build_post_flop_tree(const nlohmann::json& args, const Reply& reply) {
  run_tree_command("build_post_flop_tree", build_post_flop_tree_blocking, args, reply);
}

void estimate_post_flop_tree_size(const nlohmann::json& args, const Reply& reply) {
  run_tree_command("estimate_post_flop_tree_size", estimate_post_flop_tree_size_blocking, args,
                   reply);
}

}  // namespace keldor
