#pragma once
// Where every invocation of the page lands: "plugin:SERVICE|OPERATION" goes to
// the platform service after the capability check, everything else to the
// program's own dispatcher. Every invocation is answered exactly once.

#include <map>
#include <string>

#include "plugin.h"

namespace keldor {

class CommandRouter {
 public:
  void add_plugin(std::string service, PluginHandler handler);
  void invoke(std::string_view name, const nlohmann::json& args, const Reply& reply) const;

 private:
  std::map<std::string, PluginHandler, std::less<>> plugins_;
};

}  // namespace keldor
