#include "nosleep.h"

#include <memory>

#include "solver_commands.h"
#include "worker_pool.h"

namespace keldor {

PluginHandler nosleep_plugin(KeepAwake::Inhibit inhibit) {
  // The plugin's managed state and its one task thread, which keeps "start"
  // and "stop" in order; both live as long as the application does.
  auto awake = std::make_shared<KeepAwake>(std::move(inhibit));
  auto tasks = std::make_shared<WorkerPool>(1);
  return [awake, tasks](std::string_view operation, const nlohmann::json& args,
                        const Reply& reply) {
    if (operation != "start" && operation != "stop") {
      return false;
    }
    const auto payload = args.find("payload");
    if (payload != args.end() && !payload->is_null()) {
      reply(invalid_args("payload", "plugin:nosleep|" + std::string(operation), "expected null"));
      return true;
    }
    tasks->spawn([awake, reply, start = operation == "start"] {
      if (start) {
        awake->start();
      } else {
        awake->stop();
      }
      reply(answer(nullptr));
    });
    return true;
  };
}

PluginHandler nosleep_plugin_init() {
  return nosleep_plugin(&take_logind_inhibitor);
}

}  // namespace keldor
