// The process entry: the failure policy and the crash-report client first, so
// that every later panic is reported, then the application, which never
// returns (the process ends inside its main loop).

#include "application.h"
#include "crash_reporting.h"
#include "fatal_error.h"

int main(int argc, char** argv) {
  // Lives until the process ends: a panic on any thread may still report.
  auto* client = new keldor::CrashReportClient(keldor::crash_report_settings());
  keldor::install_fatal_error_policy(*client);
  auto* messages = new keldor::CrashMessagesToClient(*client);
  keldor::run(argc, argv, *messages);
}
