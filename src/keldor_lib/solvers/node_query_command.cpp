#include "node_query_command.h"

#include <iostream>
#include <string_view>
#include <utility>

#include "command_args.h"
#include "engine_claims.h"
#include "hand_classes.h"
#include "node_views_writer.h"
#include "player_actions_node_parser.h"
#include "solver_callbacks.h"
#include "solver_commands.h"
#include "solver_registry.h"

namespace keldor {

namespace {

constexpr std::int32_t PLAYER_ACTION = 0, CHANCE = 1, TERMINAL = 2;
constexpr std::string_view NODE_NOT_READ = "Node could not be read";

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

// Set by the engine's error callback, which runs inside the engine call on
// the calling thread.
thread_local bool engine_called_back = false;

void note_engine_error() noexcept {
  engine_called_back = true;
}

// Every real player node carries all the combinations; the engine's empty
// record, which it answers when it failed or turned the query away, has none.
bool holds_every_combination(const NodeHands& record) {
  return record.hands != nullptr && record.handCount == NUM_OF_COMBINATIONS;
}

using NodeAnswer = std::variant<NodeView, std::string>;
using PathAnswer = std::variant<std::vector<NodeView>, std::string>;

// The view of the node that the first `depth` steps of `path` reach, or the
// error text of a node the engine did not read. A record that comes with the
// engine's error callback is a failure whatever it holds.
NodeAnswer read_node(PostFlopGTOSolver* solver, const std::vector<std::uint64_t>& path,
                     std::size_t depth) {
  const NodeHandsRecord record(
      engine_get_hands_from_node(solver, path.data(), depth, note_engine_error));
  if (engine_called_back) {
    return std::string(NODE_NOT_READ);
  }
  switch ((*record).kind) {
    case PLAYER_ACTION:
      if (!holds_every_combination(*record)) {
        return std::string(NODE_NOT_READ);
      }
      return NodeView(parse_player_actions_node(*record));
    case CHANCE:
      return NodeView(ChanceNode{});
    case TERMINAL:
      return NodeView(TerminalNode{});
    default:
      return std::string("noeType is unsupported");
  }
}

// The views along `path`, read in this query's turn; the error text of the
// first node that is not read.
PathAnswer walk_path(PostFlopGTOSolver* solver, const std::vector<std::uint64_t>& path) {
  std::vector<NodeView> views;
  views.reserve(path.size() + 1);
  engine_called_back = false;
  const NodeQueryTurn turn = wait_for_node_query_turn();
  for (std::size_t depth = 0; depth <= path.size(); ++depth) {
    NodeAnswer node = read_node(solver, path, depth);
    if (auto* error = std::get_if<std::string>(&node)) {
      return std::move(*error);
    }
    views.push_back(std::move(std::get<NodeView>(node)));
  }
  return views;
}

}  // namespace

PathAnswer get_hands_from_node_blocking(const std::vector<std::uint64_t>& path) {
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
  PathAnswer answer = walk_path(solver, path);
  // Out of the turn: the next query need not wait for the crash-report client.
  if (engine_called_back) {
    hands_from_node_error_callback();
  }
  return answer;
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
