// Usage: single_instance_probe SOCKET [ARGUMENT...]. Prints "primary" and then
// one line "received JSON" per later launch, or "handed over" and ends.

#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "single_instance.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    return 2;
  }
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  keldor::SingleInstance guard(argv[1], "com.keldor.keldor");
  const bool first = guard.acquire(arguments, "/probe", [](auto received, auto directory) {
    std::printf("received %s %s\n", nlohmann::json(received).dump().c_str(), directory.c_str());
    std::fflush(stdout);
  });
  std::puts(first ? "primary" : "handed over");
  std::fflush(stdout);
  if (first) {
    for (;;) {
      ::pause();
    }
  }
  return 0;
}
