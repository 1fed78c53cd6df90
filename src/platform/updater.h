#pragma once
// Updates: the endpoint answers a JSON manifest {"version", "notes",
// "platforms": {"linux-x86_64": {"url", "signature"}}}; the artifact,
// "keldor-VERSION-linux-x86_64.tar", holds every file the program loads. It is
// verified against the minisign public key, whose trusted comment must name
// that file ("file:keldor-VERSION-linux-x86_64.tar"), before anything is
// written; then all its files replace the installed ones, or none does.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "semantic_version.h"
#include "update_bundle.h"

namespace keldor {

struct UpdaterSettings {
  std::string endpoint;           // empty: there are never updates
  std::string public_key_base64;  // the two-line minisign key file, base64
  std::string current_version;
  // The files an update replaces: the program and the engine library it loads.
  InstalledFiles installed;
};

struct UpdateInfo {
  std::string version;
  std::string notes;
  std::string url;
  std::string signature;
};

struct UpdateProgress {
  std::function<void(std::uint64_t content_length)> started;
  std::function<void(std::uint64_t chunk_length)> chunk;
  std::function<void()> finished;
};

class UpdateError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Updater {
 public:
  explicit Updater(UpdaterSettings settings);

  // A newer version, or nothing: none configured, none newer, or the endpoint
  // cannot be reached (an offline machine simply has no update).
  std::optional<UpdateInfo> check() const;
  // Downloads, verifies and installs; throws UpdateError with the reason.
  void download_and_install(const UpdateInfo& update, const UpdateProgress& progress) const;

 private:
  UpdaterSettings settings_;
};

// The artifact's file name for `version`.
std::string update_artifact_name(std::string_view version);

// https anywhere; plain http only when the host curl connects to is this
// machine's loopback.
bool is_allowed_update_url(const std::string& url);

}  // namespace keldor
