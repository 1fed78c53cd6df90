#pragma once
// The ten solver commands of the page, as the shell's dispatcher calls them:
// each takes the invocation's argument object and answers through `reply`
// exactly once. Light commands answer before they return, on the calling
// thread; the three heavy ones (build, estimate, node query) read their
// argument, hand their body to the blocking pool and answer from there. A
// malformed argument is answered with the shell's argument error and the body
// never runs.

#include <nlohmann/json_fwd.hpp>

#include "engine_claims.h"
#include "host_services.h"

namespace keldor {

void stop_post_flop(const nlohmann::json& args, const Reply& reply);
void solve_post_flop(const nlohmann::json& args, const Reply& reply);
void get_solver_exited(const nlohmann::json& args, const Reply& reply);
void get_exploitability(const nlohmann::json& args, const Reply& reply);
void get_solver_exit_flag(const nlohmann::json& args, const Reply& reply);
void get_starting_params(const nlohmann::json& args, const Reply& reply);
void cancel_tree_size_estimation(const nlohmann::json& args, const Reply& reply);
void build_post_flop_tree(const nlohmann::json& args, const Reply& reply);
void estimate_post_flop_tree_size(const nlohmann::json& args, const Reply& reply);
void get_hands_from_node(const nlohmann::json& args, const Reply& reply);

// The shell's argument error: "invalid args `KEY` for command `COMMAND`: TEXT",
// as a rejected reply holding that JSON string.
CommandReply invalid_args(std::string_view key, std::string_view command, std::string_view text);

// The answer to a command the engine's state turned away: "command `COMMAND`
// refused: REASON", as a rejected reply holding that JSON string.
CommandReply refused(std::string_view command, const Refusal& refusal);

}  // namespace keldor
