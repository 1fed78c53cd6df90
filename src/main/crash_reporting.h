#pragma once
// The crash-report client as this program sets it up: release name, report
// folder, upload address, and the hook that attaches the solver's state.

#include <nlohmann/json.hpp>
#include <string>

#include "crash_report_client.h"
#include "host_services.h"

namespace keldor {

// "Keldor@4.0.0", formed once.
const std::string& release_name();

// Adds the registry's last entry under "post_flop_starting_params" once set-up
// has created the registry; never drops the event.
void attach_solver_state_to_crash_report(nlohmann::json& event);

// Reports under $XDG_STATE_HOME/keldor/crash-reports, uploads only when a
// report address is configured.
CrashReportSettings crash_report_settings();

// The bridge's messages, captured at the error level.
class CrashMessagesToClient final : public CrashMessages {
 public:
  explicit CrashMessagesToClient(CrashReportClient& client) : client_(client) {}
  void capture_message(std::string_view text) override { client_.capture_message(text, "error"); }

 private:
  CrashReportClient& client_;
};

}  // namespace keldor
