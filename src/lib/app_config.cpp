/*
 * Answers the compiled-in settings that have no constant in the header: the crash-report and
 * update addresses and the update key, taken from build-time macros. It also holds the fixed list
 * of platform operations the window "main" may call. capability_allows matches a service and
 * operation pair against that list, and nothing is added at run time.
 */
#include "app_config.h"

#include <algorithm>
#include <array>

namespace keldor::config {

namespace {

// One allowed pair: the platform service's name and one of its operation names.
struct Grant {
  std::string_view service;
  std::string_view operation;
};

// The window "main"'s one capability, for the application's own pages.
constexpr auto kGrants = std::to_array<Grant>({
    {"window", "close"},
    {"window", "maximize"},
    {"window", "minimize"},
    {"window", "unmaximize"},
    {"window", "internal_toggle_maximize"},
    {"window", "start_dragging"},
    {"window", "set_fullscreen"},
    {"window", "activity_name"},
    {"window", "available_monitors"},
    {"window", "current_monitor"},
    {"window", "cursor_position"},
    {"window", "get_all_windows"},
    {"window", "inner_position"},
    {"window", "inner_size"},
    {"window", "is_always_on_top"},
    {"window", "is_closable"},
    {"window", "is_decorated"},
    {"window", "is_enabled"},
    {"window", "is_focused"},
    {"window", "is_fullscreen"},
    {"window", "is_maximizable"},
    {"window", "is_maximized"},
    {"window", "is_minimizable"},
    {"window", "is_minimized"},
    {"window", "is_resizable"},
    {"window", "is_visible"},
    {"window", "monitor_from_point"},
    {"window", "outer_position"},
    {"window", "outer_size"},
    {"window", "primary_monitor"},
    {"window", "scale_factor"},
    {"window", "scene_identifier"},
    {"window", "theme"},
    {"window", "title"},
    {"webview", "get_all_webviews"},
    {"webview", "internal_toggle_devtools"},
    {"webview", "webview_position"},
    {"webview", "webview_size"},
    {"event", "emit"},
    {"event", "emit_to"},
    {"event", "listen"},
    {"event", "unlisten"},
    {"dialog", "message"},
    {"dialog", "open"},
    {"dialog", "save"},
    {"opener", "open_url"},
    {"os", "exe_extension"},
    {"os", "family"},
    {"os", "locale"},
    {"os", "os_type"},
    {"os", "platform"},
    {"os", "version"},
    {"process", "exit"},
    {"process", "restart"},
    {"updater", "check"},
    {"updater", "download"},
    {"updater", "download_and_install"},
    {"updater", "install"},
    {"deep-link", "get_current"},
    {"nosleep", "start"},
    {"nosleep", "stop"},
});

}  // namespace

// Each of these three answers a build-setting macro's text as it was compiled in.
std::string_view crash_report_dsn() {
  return KELDOR_CRASH_REPORT_DSN;
}
std::string_view update_endpoint() {
  return KELDOR_UPDATE_ENDPOINT;
}
std::string_view update_public_key() {
  return KELDOR_UPDATE_PUBLIC_KEY;
}

// The list is scanned in order with exact, case-sensitive comparison of both names. A service that
// is not listed, or an operation it lacks, answers false. For example, ("window", "close") is
// allowed, but ("window", "Close") and ("window", "set_title") are not.
bool capability_allows(std::string_view service, std::string_view operation) {
  return std::any_of(kGrants.begin(), kGrants.end(), [&](const Grant& grant) {
    return grant.service == service && grant.operation == operation;
  });
}

}  // namespace keldor::config
