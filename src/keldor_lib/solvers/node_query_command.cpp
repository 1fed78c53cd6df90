#include "node_query_command.h"

#include <iostream>

#include "command_args.h"
#include "engine_claims.h"
#include "node_views_writer.h"
#include "player_actions_node_parser.h"
#include "solver_callbacks.h"
#include "solver_commands.h"
#include "solver_registry.h"

namespace keldor {

namespace {

constexpr std::int32_t PLAYER_ACTION = 0, CHANCE = 1, TERMINAL = 2;

// Gives the engine's record back to the engine however the caller leaves.
class NodeHandsRecord {
 public:
  explicit NodeHandsRecord(NodeHands record) : record_(record) {}
  NodeHandsRecord(const NodeHandsRecord&) = delete;
  NodeHandsRecord& operator=(const NodeHandsRecord&) = delete;
  ~NodeHandsRecord() { engine_delete_node_hands(record_); }

  const NodeHands& operator*() const { return record_; }

 private:
  NodeHands record_;
};

// Set by the engine's error callback during one walk, which runs on the
// walking thread: the walk reports its failure once, however many of its
// steps failed.
thread_local bool walk_failed = false;

void note_failed_step() noexcept {
  walk_failed = true;
}

}  // namespace

std::variant<std::vector<NodeView>, std::string> get_hands_from_node_blocking(
    const std::vector<std::uint64_t>& path) {
  const TreeReadHold tree = try_hold_tree_for_reading();
  if (!tree.owns_lock()) {
    return std::string("Solver is nullptr");
  }
  const auto [solver, built] = with_solver_state([](const PostFlopSolverState& state) {
    return std::pair{state.solver, state.game_tree_built};
  });
  if (solver == nullptr || !built) {
    return std::string("Solver is nullptr");
  }
  if (path.size() > MAX_NODE_PATH_LENGTH) {
    return std::string("Path is too long");
  }
  std::vector<NodeView> views;
  views.reserve(path.size() + 1);
  walk_failed = false;
  for (std::size_t depth = 0; depth <= path.size(); ++depth) {
    const NodeHandsRecord record(
        engine_get_hands_from_node(solver, path.data(), depth, note_failed_step));
    switch ((*record).kind) {
      case PLAYER_ACTION:
        views.emplace_back(parse_player_actions_node(*record));
        break;
      case CHANCE:
        views.emplace_back(ChanceNode{});
        break;
      case TERMINAL:
        views.emplace_back(TerminalNode{});
        break;
      default:
        return std::string("noeType is unsupported");
    }
  }
  if (walk_failed) {
    hands_from_node_error_callback();
  }
  return views;
}

void get_hands_from_node(const nlohmann::json& args, const Reply& reply) {
  ReadResult<std::vector<std::uint64_t>> path = read_actions_arg(args);
  if (!path.ok()) {
    reply(invalid_args("actions", "get_hands_from_node", path.error()));
    return;
  }
  blocking_pool().spawn([path = std::move(path).value(), reply] {
    std::string answer = "[]";
    try {
      auto views = get_hands_from_node_blocking(path);
      if (const auto* list = std::get_if<std::vector<NodeView>>(&views)) {
        answer = write_node_views(*list);
      } else {
        std::cerr << "get_hands_from_node error: " << std::get<std::string>(views) << std::endl;
      }
    } catch (...) {
      // A failed task answers the empty list, like every other failure here.
      answer = "[]";
    }
    reply(CommandReply{false, std::move(answer)});
  });
}

}  // namespace keldor
