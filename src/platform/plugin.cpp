/*
 * Wraps values as JSON text, with the flag true only for rejections.
 */
#include "plugin.h"

namespace keldor {

CommandReply answer(const nlohmann::json& value) {
  return {false, value.dump()};
}

CommandReply rejection(std::string_view message) {
  return {true, nlohmann::json(message).dump()};
}

}  // namespace keldor
