/*
 * Builds the crash-report client's settings: a release string formed once, a report folder under
 * the user's state directory, the configured upload address, and a before-send hook. When the
 * solver-state registry exists, the hook copies it under its lock and attaches the last entry's
 * JSON to the outgoing event.
 */
#include "crash_reporting.h"

#include <glib.h>

#include "app_config.h"
#include "post_flop_solver_state.h"
#include "process_cells.h"

namespace keldor {

const std::string& release_name() {
  static const std::string name =
      std::string(config::kProductName) + "@" + std::string(config::kVersion);
  return name;
}

void attach_solver_state_to_crash_report(nlohmann::json& event) {
  auto* cell = SOLVER_STATES.get();
  if (cell == nullptr) {
    return;
  }
  std::vector<PostFlopSolverState> copy;
  {
    // Only the copy is made under the lock; serialising happens outside it.
    const std::lock_guard lock(cell->mutex);
    copy = clone_solver_states(cell->states);
  }
  // An empty registry adds nothing; back() below needs at least one entry.
  if (copy.empty()) {
    return;
  }
  try {
    event["extra"]["post_flop_starting_params"] = solver_state_to_json(copy.back());
  } catch (const nlohmann::json::exception&) {
    // The event goes without the attachment.
  }
}

CrashReportSettings crash_report_settings() {
  CrashReportSettings settings;
  settings.directory = std::filesystem::path(g_get_user_state_dir()) / "keldor" / "crash-reports";
  settings.release = release_name();
  settings.dsn = std::string(config::crash_report_dsn());
  settings.before_send = &attach_solver_state_to_crash_report;
  return settings;
}

}  // namespace keldor
