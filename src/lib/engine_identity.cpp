#include "engine_identity.h"

#include <dlfcn.h>

#include <cstring>
#include <string_view>

#include "app_config.h"
#include "build_identity.h"
#include "keldor_engine.h"

namespace keldor {

namespace {

constexpr std::string_view kBuiltIdentity = KELDOR_BUILD_IDENTITY;
static_assert(kBuiltIdentity.starts_with(config::kVersion) &&
                  kBuiltIdentity.substr(config::kVersion.size()).starts_with('+'),
              "the build's version is not the one the configuration names");

// More than any build's identity and than is ever shown of one: a doctored
// engine's is not copied whole.
constexpr std::size_t kLongestRead = 1024;

using IdentityFunction = const char* (*)();

// "version 4.0.0 (build 1f2e3d4c5b6a)", whatever the identity holds.
std::string describe(std::string_view raw_identity) {
  const std::string identity = shown_build_identity(raw_identity);
  const auto plus = identity.find('+');
  std::string text = "version " + identity.substr(0, plus);
  if (plus != std::string::npos) {
    text += " (build " + identity.substr(plus + 1) + ")";
  }
  return text;
}

// The loaded engine's identity, or "" when it has none. Only the engine
// defines names of its interface, so the process's own scope finds it there.
std::string loaded_identity() {
  const auto identity =
      reinterpret_cast<IdentityFunction>(::dlsym(RTLD_DEFAULT, "engine_build_identity"));
  const char* text = identity != nullptr ? identity() : nullptr;
  return text != nullptr ? std::string(text, ::strnlen(text, kLongestRead)) : std::string();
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
  if (identity == program_build_identity()) {
    return {};
  }
  const std::string engine_build = identity.empty()
                                       ? "of an earlier version, which does not name its build"
                                       : describe(identity);
  return "Keldor does not start: this program is " + describe(program_build_identity()) +
         " but its engine " + engine.string() + " is " + engine_build + "; install Keldor again";
}

}  // namespace keldor
