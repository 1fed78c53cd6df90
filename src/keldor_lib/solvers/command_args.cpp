/*
 * Reads the named arguments of page commands and builds the JSON string replies for rejected
 * arguments and refused commands. Each read first looks up its key in the argument object. The
 * value is then handed to a reader, and any failure comes back as text that invalid_args can wrap.
 */
#include "command_args.h"

#include <string>

#include "json_reader_rules.h"
#include "solver_commands.h"
#include "starting_params_reader.h"

namespace keldor {

namespace {

// The argument `key` of an argument object, or nullptr when it has none.
const nlohmann::json* argument(const nlohmann::json& args, std::string_view key) {
  // Arrays, strings and other non-objects have no keys, so any of them reports the argument as
  // missing.
  if (!args.is_object()) {
    return nullptr;
  }
  const auto found = args.find(key);
  return found == args.end() ? nullptr : &*found;
}

std::string missing_key(std::string_view key) {
  return "missing required key `" + std::string(key) + "`";
}

}  // namespace

ReadResult<IPostFlopStartingParameters> read_starting_params_arg(const nlohmann::json& args) {
  // A present payload is handed to read_starting_params unchanged, even when it is null.
  const nlohmann::json* payload = argument(args, "payload");
  if (payload == nullptr) {
    return ReadResult<IPostFlopStartingParameters>::failure(missing_key("payload"));
  }
  return read_starting_params(*payload);
}

ReadResult<std::vector<std::uint64_t>> read_actions_arg(const nlohmann::json& args) {
  const nlohmann::json* actions = argument(args, "actions");
  if (actions == nullptr) {
    return ReadResult<std::vector<std::uint64_t>>::failure(missing_key("actions"));
  }
  std::vector<std::uint64_t> path;
  // A set error is the reader's text and becomes the failure. Otherwise the path is returned as
  // read.
  if (ReadError error = read_value(*actions, path)) {
    return ReadResult<std::vector<std::uint64_t>>::failure(std::move(*error));
  }
  return path;
}

// The reply is marked rejected. The replace handler turns invalid UTF-8 into U+FFFD instead of
// throwing, so the reply is always a JSON string.
CommandReply invalid_args(std::string_view key, std::string_view command, std::string_view text) {
  const std::string message = "invalid args `" + std::string(key) + "` for command `" +
                              std::string(command) + "`: " + std::string(text);
  // The reader's text quotes the page's own strings: escape whatever they hold.
  return CommandReply{
      true, nlohmann::json(message).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

// Also a rejected reply: a JSON string made of the command name and the refusal's reason.
CommandReply refused(std::string_view command, const Refusal& refusal) {
  return CommandReply{
      true,
      nlohmann::json("command `" + std::string(command) + "` refused: " + refusal.reason).dump()};
}

}  // namespace keldor
