/*
 * Lets the page open a link outside the app. The plugin handler answers only "open_url", checks
 * that its "url" argument is text and passes it to open_url. open_url admits only links that pass
 * is_openable_url, then has GIO launch the default handler. A refusal or a launch failure returns
 * to the page as a rejection with its reason, and success answers null.
 */
#include "opener.h"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <memory>

#include "solver_commands.h"

namespace keldor {

bool is_openable_url(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) {
    return false;
  }
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "tel"};
  // "http:example.com" fails because the two characters after the colon are not "//", while
  // "mailto:a@b" needs no slashes.
  const bool web = scheme == "http" || scheme == "https";
  // A web link must name a host; control characters never belong in a link.
  return std::find(kSchemes.begin(), kSchemes.end(), scheme) != kSchemes.end() &&
         (!web || url.substr(colon + 1, 2) == "//") &&
         std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string open_url(const std::string& url) {
  if (!is_openable_url(url)) {
    return "only http, https, mailto and tel links can be opened";
  }
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error) == FALSE) {
    // A failed launch may leave no GError, so a fixed reason is given then.
    std::string reason = error != nullptr ? error->message : "no handler for the link";
    if (error != nullptr) {
      g_error_free(error);
    }
    return reason;
  }
  return {};
}

PluginHandler opener_plugin() {
  return [](std::string_view operation, const nlohmann::json& args, const Reply& reply) {
    if (operation != "open_url") {
      // False tells the caller this service lacks the operation, and reply is left unused.
      return false;
    }
    const auto url = args.find("url");
    if (url == args.end() || !url->is_string()) {
      reply(invalid_args("url", "plugin:opener|open_url", "expected a text"));
      return true;
    }
    const std::string refusal = open_url(url->get<std::string>());
    reply(refusal.empty() ? answer(nullptr) : rejection(refusal));
    return true;
  };
}

}  // namespace keldor
