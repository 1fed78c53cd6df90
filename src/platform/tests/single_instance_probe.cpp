// Usage: single_instance_probe SOCKET [ARGUMENT...]. Prints "primary" and then
// one line "received JSON" per later launch, or "handed over" and ends, or the
// line a launch that could not hand over prints, and ends with status 1. The
// first instance ends on SIGTERM as the program does: it releases the guard,
// then exits with status 0.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "single_instance.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    return 2;
  }
  // Blocked before the guard starts its thread, so only sigwait sees it.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  keldor::SingleInstance guard(argv[1], "com.keldor.keldor");
  const keldor::Launch launch =
      guard.acquire(arguments, "/probe", [](auto received, auto directory) {
        std::printf("received %s %s\n", nlohmann::json(received).dump().c_str(), directory.c_str());
        std::fflush(stdout);
      });
  switch (launch) {
    case keldor::Launch::first: {
      std::puts("primary");
      std::fflush(stdout);
      int signal = 0;
      sigwait(&ending, &signal);
      guard.release();
      ::_exit(0);
    }
    case keldor::Launch::handed_over:
      std::puts("handed over");
      break;
    default:
      std::puts(std::string(keldor::launch_line(launch)).c_str());
      return 1;
  }
  return 0;
}
