/*
 * Answers the commands the shell handles without the solver: range text, hand-table generation and
 * its flag, the first registry entry's tree flag, and total memory. Two atomic flags track
 * generation. The engine's completion callback clears the generating flag and sets the generated
 * one, and look_up_table_generated reads the generated flag. Malformed arguments are rejected
 * before the engine is called.
 */
#include "host_commands.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "command_router.h"
#include "process_cells.h"
#include "solver_commands.h"
#include "string_conversion/string_conversion.h"
#include "system_memory.h"

namespace keldor {

std::atomic<bool> LOOK_UP_TABLE_GENERATED{false};
std::atomic<bool> LOOK_UP_TABLE_GENERATING{false};

namespace {

// Hand classes run from 0 to 168; 169 names no class.
constexpr std::int64_t LAST_HAND_CLASS = 168;

// Accepts only an array of integers from 0 to LAST_HAND_CLASS, so every element fits in a byte.
// For example, [0, 1, 2] becomes three bytes. A single 169, -1, 1.5 or nested array makes the
// whole range invalid. An empty array is valid and yields no bytes.
std::optional<std::vector<std::uint8_t>> read_range(const nlohmann::json& value) {
  if (!value.is_array()) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(value.size());
  for (const auto& item : value) {
    if (!item.is_number_integer() || item.get<std::int64_t>() < 0 ||
        item.get<std::int64_t>() > LAST_HAND_CLASS) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(item.get<std::int64_t>()));
  }
  return bytes;
}

}  // namespace

void range_to_string(const nlohmann::json& args, const Reply& reply) {
  const auto found = args.find("range");
  if (found == args.end()) {
    reply(invalid_args("range", "range_to_string", "missing field `range`"));
    return;
  }
  const auto bytes = read_range(*found);
  if (!bytes) {
    reply(invalid_args("range", "range_to_string",
                       "expected an array of hand classes from 0 to 168"));
    return;
  }
  // The engine allocates this text. It is converted, then freed before the reply.
  char* text = engine_range_to_string(bytes->data(), bytes->size());
  std::string range = engine_text_to_string(text);
  engine_free_string(text);
  reply(answer(range));
}

void generate_hand_look_up_table(const nlohmann::json& /*args*/, const Reply& reply) {
  std::fputs("Generating Look Up Table...\n", stdout);
  // Once generation has started or finished, a call only prints a note. Both paths answer null
  // without waiting for the tables.
  if (LOOK_UP_TABLE_GENERATED.load() || LOOK_UP_TABLE_GENERATING.load()) {
    std::fputs("Look Up Table Already Built... Continuing Anyway...\n", stdout);
  } else {
    LOOK_UP_TABLE_GENERATING.store(true);
    auto* const* evaluator = HAND_EVALUATOR.get();
    if (evaluator == nullptr) {
      panic("HAND_EVALUATOR is not set");
    }
    // Completion arrives later through look_up_table_callback; the reply below does not wait for
    // it.
    engine_generate_hand_look_up_table(*evaluator, &look_up_table_callback);
  }
  std::fflush(stdout);
  reply(answer(nullptr));
}

// Clears the generating flag first. Only a value of exactly 1 panics; any other value counts as
// success.
void look_up_table_callback(std::int32_t failed) {
  LOOK_UP_TABLE_GENERATING.store(false);
  if (failed == 1) {
    LOOK_UP_TABLE_GENERATED.store(false);
    panic("Look Up Table Failed To Build");
  }
  std::fputs("Look Up Table Built!\n", stdout);
  std::fflush(stdout);
  LOOK_UP_TABLE_GENERATED.store(true);
}

void look_up_table_generated(const nlohmann::json& /*args*/, const Reply& reply) {
  reply(answer(LOOK_UP_TABLE_GENERATED.load()));
}

void get_initial_solver_data(const nlohmann::json& /*args*/, const Reply& reply) {
  auto* cell = SOLVER_STATES.get();
  if (cell == nullptr) {
    panic("SOLVER_STATES is not set");
  }
  // The flag is copied out under the lock, so the empty case is handled after the lock is
  // released.
  std::optional<bool> built;
  {
    const std::lock_guard lock(cell->mutex);
    if (!cell->states.empty()) {
      // Reads the oldest entry, whereas the solver commands use the newest.
      built = cell->states.front().game_tree_built;
    }
  }
  // Never panic under the registry lock: the crash report takes it too.
  if (!built) {
    panic("the solver registry is empty");
  }
  reply(answer(*built));
}

void get_total_system_memory(const nlohmann::json& /*args*/, const Reply& reply) {
  reply(answer(total_physical_memory()));
}

}  // namespace keldor
