#pragma once
// The program's fifteen commands, matched by exact name.

#include <nlohmann/json.hpp>
#include <string_view>

#include "host_services.h"

namespace keldor {

// Runs the command `name` with its argument object; it answers through
// `reply`. False, with `reply` untouched, for a name that is not a command.
bool dispatch_command(std::string_view name, const nlohmann::json& args, const Reply& reply);

}  // namespace keldor
