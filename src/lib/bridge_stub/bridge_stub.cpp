// Stands in for the solver bridge until it lands: the same contract, with the
// engine driven only as far as the shell's own flows and tests need.

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "process_cells.h"
#include "solver_bridge.h"
#include "solver_commands.h"

namespace keldor {

// Set-up fills each cell once, and the commands read them after that. get() returns null for a
// cell that has not been filled.
SetOnceCell<AppHandle*> APP_HANDLE;
SetOnceCell<CrashMessages*> CRASH_MESSAGES;
SetOnceCell<BlockingPool*> BLOCKING_POOL;
SetOnceCell<Xoroshiro128Plus*> PRNG;
SetOnceCell<TwoPlusTwoAdapter*> HAND_EVALUATOR;
SetOnceCell<SolverStates> SOLVER_STATES;

namespace {
// Stays null until set_panic_handler runs. Until then, panic only prints and aborts.
PanicHandler panic_handler = nullptr;

// Returns the newest registry entry's solver, read under the registry lock. It is null before
// set-up and while the registry is empty, and callers pass it on as it is.
PostFlopGTOSolver* current_solver() {
  auto* cell = SOLVER_STATES.get();
  if (cell == nullptr) {
    return nullptr;
  }
  const std::lock_guard lock(cell->mutex);
  return cell->states.empty() ? nullptr : cell->states.back().solver;
}

// Every answer here is a success carrying the value's JSON text. For example, nullptr is sent as
// "null" and 0 as "0".
void answer(const Reply& reply, const nlohmann::json& value) {
  reply({false, value.dump()});
}

// The reply runs on the blocking pool, so the caller returns before the answer comes. The value is
// moved into the task, which outlives this call. BLOCKING_POOL must already be set by set-up.
void answer_later(const Reply& reply, nlohmann::json value) {
  (*BLOCKING_POOL.get())->spawn([reply, value = std::move(value)] { answer(reply, value); });
}
}  // namespace

// The handler is stored without a lock. Set it before any other thread can call panic.
void set_panic_handler(PanicHandler handler) {
  panic_handler = handler;
}

// The handler sees the message before the process aborts. The message goes to standard error
// whether or not a handler is set, printed with an explicit length because the view need not end
// in a null character.
void panic(std::string_view message) {
  if (panic_handler != nullptr) {
    panic_handler(message);
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::abort();
}

// The rejection's payload is the message as a JSON string. For example, key "range", command
// "range_to_string" and text "missing field `range`" give the quoted text "invalid args `range`
// for command `range_to_string`: missing field `range`".
CommandReply invalid_args(std::string_view key, std::string_view command, std::string_view text) {
  std::string message = "invalid args `";
  message.append(key).append("` for command `").append(command).append("`: ").append(text);
  return {true, nlohmann::json(message).dump()};
}

// Builds a solver over the hand evaluator and the PRNG from set-up, so both cells must be filled
// first. It is then appended as the newest registry entry, with no tree built, no actions and
// empty starting parameters.
void create_default_solver() {
  auto* solver =
      engine_solver_new(reinterpret_cast<HandEvaluatorAbstractAdapter*>(*HAND_EVALUATOR.get()),
                        reinterpret_cast<PRNGAbstractAdapter*>(*PRNG.get()));
  if (solver == nullptr) {
    panic("New solver is null ptr");
  }
  auto* cell = SOLVER_STATES.get();
  const std::lock_guard lock(cell->mutex);
  cell->states.push_back({false, {}, nlohmann::json::object(), solver});
}

// Emits the three registry fields under their JSON names and leaves the solver pointer out.
nlohmann::json solver_state_to_json(const PostFlopSolverState& state) {
  return {{"actions", state.actions},
          {"game_tree_built", state.game_tree_built},
          {"starting_params", state.starting_params}};
}

std::vector<PostFlopSolverState> clone_solver_states(
    const std::vector<PostFlopSolverState>& states) {
  return states;
}

// Copies the text before freeing it, so the returned string owns its characters. A null pointer
// gives "" and frees nothing.
std::string take_engine_string(char* text) {
  if (text == nullptr) {
    return {};
  }
  std::string copy(text);
  engine_free_string(text);
  return copy;
}

// Stops the newest solver if one exists, and answers null either way.
void stop_post_flop(const nlohmann::json& /*args*/, const Reply& reply) {
  if (auto* solver = current_solver()) {
    engine_stop_post_flop(solver);
  }
  answer(reply, nullptr);
}
void solve_post_flop(const nlohmann::json& /*args*/, const Reply& reply) {
  answer(reply, nullptr);
}
void get_solver_exited(const nlohmann::json& /*args*/, const Reply& reply) {
  answer(reply, engine_get_solver_exited(current_solver()));
}
void get_exploitability(const nlohmann::json& /*args*/, const Reply& reply) {
  answer(reply, engine_get_exploitability(current_solver()));
}
void get_solver_exit_flag(const nlohmann::json& /*args*/, const Reply& reply) {
  answer(reply, engine_get_solver_exit_flag(current_solver()));
}
void get_starting_params(const nlohmann::json& /*args*/, const Reply& reply) {
  answer(reply, nlohmann::json::object());
}
void cancel_tree_size_estimation(const nlohmann::json& /*args*/, const Reply& reply) {
  answer(reply, nullptr);
}
// A request without `payload` is rejected at once. Otherwise the pool answers 0 later.
void build_post_flop_tree(const nlohmann::json& args, const Reply& reply) {
  if (!args.contains("payload")) {
    reply(invalid_args("payload", "build_post_flop_tree", "missing field `payload`"));
    return;
  }
  answer_later(reply, 0);
}
void estimate_post_flop_tree_size(const nlohmann::json& args, const Reply& reply) {
  if (!args.contains("payload")) {
    reply(invalid_args("payload", "estimate_post_flop_tree_size", "missing field `payload`"));
    return;
  }
  answer_later(reply, 0);
}
// Only checks that `actions` is an array, not what its elements are. The pool answers an empty
// array later.
void get_hands_from_node(const nlohmann::json& args, const Reply& reply) {
  if (!args.contains("actions") || !args["actions"].is_array()) {
    reply(invalid_args("actions", "get_hands_from_node", "expected an array of unsigned integers"));
    return;
  }
  answer_later(reply, nlohmann::json::array());
}

}  // namespace keldor
