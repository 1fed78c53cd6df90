// The solver commands that answer at once, on the dispatching thread.

#include "json_text.h"
#include "solver_commands.h"
#include "solver_control.h"
#include "solver_registry.h"
#include "starting_params_writer.h"

namespace keldor {

namespace {

// Every light command answers through here, with a CommandReply whose first field is false and
// whose text is the JSON given.
void answer(const Reply& reply, std::string json) {
  reply(CommandReply{false, std::move(json)});
}

// Gives the JSON literal of a bool as text.
std::string json_bool(bool flag) {
  return flag ? "true" : "false";
}

}  // namespace

// The reply is null however the stop went.
void stop_post_flop(const nlohmann::json& /*args*/, const Reply& reply) {
  stop_post_flop_solver();
  answer(reply, "null");
}

void solve_post_flop(const nlohmann::json& /*args*/, const Reply& reply) {
  // A refusal from solve_post_flop_solver answers a refusal naming the command instead of null.
  if (const std::optional<Refusal> refusal = solve_post_flop_solver()) {
    reply(refused("solve_post_flop", *refusal));
    return;
  }
  answer(reply, "null");
}

void get_solver_exited(const nlohmann::json& /*args*/, const Reply& reply) {
  answer(reply, json_bool(engine_get_solver_exited(registered_solver())));
}

void get_exploitability(const nlohmann::json& /*args*/, const Reply& reply) {
  // format_double writes a NaN or infinite exploitability as null, so the reply stays valid JSON.
  answer(reply, format_double(engine_get_exploitability(registered_solver())));
}

void get_solver_exit_flag(const nlohmann::json& /*args*/, const Reply& reply) {
  answer(reply, json_bool(engine_get_solver_exit_flag(registered_solver())));
}

void get_starting_params(const nlohmann::json& /*args*/, const Reply& reply) {
  // The parameters are cloned inside with_solver_state, and the reply text is written only after
  // it returns.
  const IPostFlopStartingParameters params =
      with_solver_state([](const PostFlopSolverState& state) {
        return clone_starting_params(state.starting_params);
      });
  answer(reply, respond_starting_params(params));
}

void cancel_tree_size_estimation(const nlohmann::json& /*args*/, const Reply& reply) {
  // The engine is asked to cancel only when a solver is registered; either way the reply is null.
  if (PostFlopGTOSolver* solver = registered_solver()) {
    engine_cancel_tree_size_estimation(solver);
  }
  answer(reply, "null");
}

}  // namespace keldor
