// The process entry: the failure policy and the crash-report client first, so
// that every later panic is reported, then the application, which never
// returns (the process ends inside its main loop).

#include "application.h"
#include "crash_reporting.h"
#include "fatal_error.h"
#include "fatal_signal.h"

int main(int argc, char** argv) {
  // Lives until the process ends: a panic on any thread may still report.
  const auto settings = keldor::crash_report_settings();
  auto* client = new keldor::CrashReportClient(settings);
  keldor::install_fatal_error_policy(*client);
  keldor::install_fatal_signal_report(settings.directory, settings.release);
  auto* messages = new keldor::CrashMessagesToClient(*client);
  keldor::run(argc, argv, *messages);
}
