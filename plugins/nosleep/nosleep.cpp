#include "nosleep.h"

#include <memory>

#include "keep_awake.h"
#include "solver_commands.h"

namespace keldor {

PluginHandler nosleep_plugin_init() {
  // The plugin's managed state; it lives as long as the application does.
  auto awake = std::make_shared<KeepAwake>();
  return [awake](std::string_view operation, const nlohmann::json& args, const Reply& reply) {
    if (operation != "start" && operation != "stop") {
      return false;
    }
    const auto payload = args.find("payload");
    if (payload != args.end() && !payload->is_null()) {
      reply(invalid_args("payload", "plugin:nosleep|" + std::string(operation), "expected null"));
      return true;
    }
    if (operation == "start") {
      awake->start();
    } else {
      awake->stop();
    }
    reply(answer(nullptr));
    return true;
  };
}

}  // namespace keldor
