#pragma once
// The five commands the shell answers itself: the hand-table generation and
// its readiness flag, the first registry entry's tree flag, the machine's
// memory and the text form of a range.

#include <atomic>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "host_services.h"

namespace keldor {

// Both false at start; nothing resets them, so the tables are generated at
// most once per process.
extern std::atomic<bool> LOOK_UP_TABLE_GENERATED;
extern std::atomic<bool> LOOK_UP_TABLE_GENERATING;

void range_to_string(const nlohmann::json& args, const Reply& reply);
void generate_hand_look_up_table(const nlohmann::json& args, const Reply& reply);
void look_up_table_generated(const nlohmann::json& args, const Reply& reply);
void get_initial_solver_data(const nlohmann::json& args, const Reply& reply);
void get_total_system_memory(const nlohmann::json& args, const Reply& reply);

// The engine's table-done callback: `failed` 1 ends the process as a panic.
void look_up_table_callback(std::int32_t failed);

}  // namespace keldor
