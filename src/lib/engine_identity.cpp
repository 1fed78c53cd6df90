#include "engine_identity.h"

#include <dlfcn.h>

#include <string_view>

#include "app_config.h"
#include "keldor_engine.h"

namespace keldor {

namespace {

constexpr std::string_view kProgramIdentity = KELDOR_BUILD_IDENTITY;
static_assert(kProgramIdentity.starts_with(config::kVersion) &&
                  kProgramIdentity.substr(config::kVersion.size()).starts_with('+'),
              "the build's version is not the one the configuration names");

using IdentityFunction = const char* (*)();

// "version 4.0.0 (build 1f2e3d4c5b6a)".
std::string describe(std::string_view identity) {
  const auto plus = identity.find('+');
  std::string text = "version " + std::string(identity.substr(0, plus));
  if (plus != std::string_view::npos) {
    text += " (build " + std::string(identity.substr(plus + 1)) + ")";
  }
  return text;
}

// The loaded engine's identity, or "" when it has none. Only the engine
// defines names of its interface, so the process's own scope finds it there.
std::string loaded_identity() {
  const auto identity =
      reinterpret_cast<IdentityFunction>(::dlsym(RTLD_DEFAULT, "engine_build_identity"));
  const char* text = identity != nullptr ? identity() : nullptr;
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

std::filesystem::path loaded_engine() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&engine_xoroshiro128_plus_new), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  std::error_code error;
  auto path = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::filesystem::path() : path;
}

std::string engine_mismatch(const std::filesystem::path& engine) {
  const std::string identity = loaded_identity();
  if (identity == kProgramIdentity) {
    return {};
  }
  const std::string engine_build = identity.empty()
                                       ? "of an earlier version, which does not name its build"
                                       : describe(identity);
  return "Keldor does not start: this program is " + describe(kProgramIdentity) +
         " but its engine " + engine.string() + " is " + engine_build + "; install Keldor again";
}

}  // namespace keldor
