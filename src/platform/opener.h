#pragma once
// Opens a link with the user's default handler, never through a shell, and
// only for web, mail and telephone links.

#include <string>
#include <string_view>

#include "plugin.h"

namespace keldor {

bool is_openable_url(std::string_view url);
// Answers "" when the handler started, else why not.
std::string open_url(const std::string& url);

PluginHandler opener_plugin();

}  // namespace keldor
