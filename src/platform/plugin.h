#pragma once
// A platform service as the page reaches it: "plugin:SERVICE|OPERATION".

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

#include "host_services.h"

namespace keldor {

// Runs `operation` of one service and answers through `reply`; false, with
// `reply` untouched, when the service has no such operation.
using PluginHandler =
    std::function<bool(std::string_view operation, const nlohmann::json& args, const Reply& reply)>;

// A successful answer holding `value`.
CommandReply answer(const nlohmann::json& value);
// The shell's rejection with `message` as the error text.
CommandReply rejection(std::string_view message);

}  // namespace keldor
