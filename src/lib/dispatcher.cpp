/*
 * Maps a command name to its function through a constexpr table sorted by name length. A lookup
 * first uses a binary search on length to narrow to the entries of that length. It then compares
 * whole names within that run. The static_assert keeps the sort order the search depends on.
 */
#include "dispatcher.h"

#include <algorithm>
#include <array>

#include "host_commands.h"
#include "solver_commands.h"

namespace keldor {

namespace {

using Command = void (*)(const nlohmann::json& args, const Reply& reply);

// Pairs a name with its command. Each name views a string literal, so entries stay valid for the
// whole program.
struct Entry {
  std::string_view name;
  Command run;
};

// Ordered by name length: a lookup narrows to the names of one length, then
// compares whole names, without allocating.
constexpr auto kCommands = std::to_array<Entry>({
    {"stop_post_flop", &stop_post_flop},
    {"solve_post_flop", &solve_post_flop},
    {"range_to_string", &range_to_string},
    {"get_solver_exited", &get_solver_exited},
    {"get_exploitability", &get_exploitability},
    {"get_hands_from_node", &get_hands_from_node},
    {"get_starting_params", &get_starting_params},
    {"build_post_flop_tree", &build_post_flop_tree},
    {"get_solver_exit_flag", &get_solver_exit_flag},
    {"look_up_table_generated", &look_up_table_generated},
    {"get_initial_solver_data", &get_initial_solver_data},
    {"get_total_system_memory", &get_total_system_memory},
    {"generate_hand_look_up_table", &generate_hand_look_up_table},
    {"cancel_tree_size_estimation", &cancel_tree_size_estimation},
    {"estimate_post_flop_tree_size", &estimate_post_flop_tree_size},
});

// Fails the build if an entry is added out of length order, since equal_range would then miss
// names.
static_assert(std::is_sorted(kCommands.begin(), kCommands.end(),
                             [](const Entry& a, const Entry& b) {
                               return a.name.size() < b.name.size();
                             }));

}  // namespace

bool dispatch_command(std::string_view name, const nlohmann::json& args, const Reply& reply) {
  // The probe entry only needs its name for the comparison. For example, a 15-character name
  // yields the run holding solve_post_flop and range_to_string, and a 14-character name yields
  // stop_post_flop alone.
  const auto [first, last] = std::equal_range(
      kCommands.begin(), kCommands.end(), Entry{name, nullptr},
      [](const Entry& a, const Entry& b) { return a.name.size() < b.name.size(); });
  const auto found =
      std::find_if(first, last, [name](const Entry& entry) { return entry.name == name; });
  // An unmatched name, including one whose length no command has, leaves reply uncalled so that
  // the router can reject it.
  if (found == last) {
    return false;
  }
  found->run(args, reply);
  return true;
}

}  // namespace keldor
