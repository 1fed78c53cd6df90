/*
 * Routes a page invocation by its name. Plain names go to the dispatcher. Names starting with
 * "plugin:" are split into service and operation, checked against the capability configuration,
 * then handed to the registered plugin. Every miss is answered with a rejection.
 */
#include "command_router.h"

#include "app_config.h"
#include "dispatcher.h"

namespace keldor {

namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

std::string quoted_name(std::string_view name) {
  std::string quoted(1, '`');
  quoted.append(name).push_back('`');
  return quoted;
}

}  // namespace

// Registering the same service again replaces the earlier handler.
void CommandRouter::add_plugin(std::string service, PluginHandler handler) {
  plugins_.insert_or_assign(std::move(service), std::move(handler));
}

void CommandRouter::invoke(std::string_view name, const nlohmann::json& args,
                           const Reply& reply) const {
  // An argument value that is not an object, such as an array or null, is read as an empty object.
  const nlohmann::json& arguments = args.is_object() ? args : nlohmann::json::object();
  if (name.substr(0, kPluginPrefix.size()) != kPluginPrefix) {
    if (!dispatch_command(name, arguments, reply)) {
      reply(rejection("unknown command " + quoted_name(name)));
    }
    return;
  }
  const auto rest = name.substr(kPluginPrefix.size());
  const auto bar = rest.find('|');
  const auto service = rest.substr(0, bar);
  // With no bar, the whole rest is the service and the operation is empty. For example,
  // "plugin:nosleep" gives service "nosleep" with operation "", which the capability check turns
  // away.
  const auto operation = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  if (!config::capability_allows(service, operation)) {
    reply(rejection("command " + quoted_name(name) + " not allowed"));
    return;
  }
  const auto plugin = plugins_.find(service);
  // A plugin that returns false has not answered, so the router answers for it.
  if (plugin == plugins_.end() || !plugin->second(operation, arguments, reply)) {
    reply(rejection("unknown command " + quoted_name(name)));
  }
}

}  // namespace keldor
