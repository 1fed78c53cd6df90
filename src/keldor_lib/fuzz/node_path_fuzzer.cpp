// Raw bytes as the page could send them for "get_hands_from_node": parsed as
// JSON and read as the "actions" path, both as the argument itself and as the
// whole argument object. The reader answers a path or an error text, and the
// argument error is a well-formed JSON string.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "command_args.h"
#include "solver_commands.h"

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void check(const nlohmann::json& args, const nlohmann::json* actions) {
  const auto path = keldor::read_actions_arg(args);
  if (!path.ok()) {
    const keldor::CommandReply reply =
        keldor::invalid_args("actions", "get_hands_from_node", path.error());
    require(nlohmann::json::parse(reply.json, nullptr, false).is_string());
    return;
  }
  require(actions != nullptr && actions->is_array() && actions->size() == path.value().size());
  for (std::size_t i = 0; i < path.value().size(); ++i) {
    require((*actions)[i].get<std::uint64_t>() == path.value()[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
  if (value.is_discarded()) {
    return 0;
  }
  const auto actions = value.is_object() ? value.find("actions") : value.end();
  check(value, actions == value.end() ? nullptr : &*actions);
  check({{"actions", value}}, &value);
  return 0;
}
