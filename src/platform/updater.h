#pragma once
// Updates: the endpoint answers a JSON manifest {"version", "notes",
// "platforms": {"linux-x86_64": {"url", "signature"}}}; the artifact,
// "keldor-VERSION-linux-x86_64.tar", holds every file the program loads. It is
// verified against the minisign public key, whose trusted comment must name
// that file ("file:keldor-VERSION-linux-x86_64.tar"), before anything is
// written; then all its files replace the installed ones, or none does. The
// artifact goes to a file beside the program as it arrives, never into memory,
// and every request ends by its deadline whatever the server does.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "minisign.h"
#include "semantic_version.h"
#include "update_bundle.h"

namespace keldor {

// How long and how large requests may be; tests shorten them.
struct UpdateLimits {
  std::chrono::milliseconds connect{10000};
  // A check fetches a small manifest: past this there is simply no update.
  std::chrono::milliseconds check{15000};
  // A download must average at least `minimum_rate` bytes a second, counted
  // from its start once `rate_grace` has passed, and end within `download`.
  std::uint64_t minimum_rate = 16 * 1024;
  std::chrono::milliseconds rate_grace{20000};
  std::chrono::milliseconds download{30 * 60 * 1000};
  std::uint64_t manifest_size = std::uint64_t{1} << 20;
  std::uint64_t artifact_size = std::uint64_t{1} << 30;
};

struct UpdaterSettings {
  std::string endpoint;  // empty: there are never updates
  // The minisign key line ("RW...") or base64 of the whole key file.
  std::string public_key;
  std::string current_version;
  // The files an update replaces: the program and the engine library it loads.
  InstalledFiles installed;
  // Where the artifact is written as it arrives: beside the program, so that a
  // disk the program can be replaced on has room for it.
  std::filesystem::path download_folder;
  UpdateLimits limits;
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
  // cannot be reached in time (an offline machine simply has no update). A
  // public key that is missing or malformed means no update either, and no
  // request is made: nothing could ever be installed.
  std::optional<UpdateInfo> check() const;
  // Downloads, verifies and installs; throws UpdateError with the reason,
  // before any request when the public key is missing or malformed.
  void download_and_install(const UpdateInfo& update, const UpdateProgress& progress) const;

 private:
  // Why no update can be verified, or "".
  std::string key_refusal() const;

  UpdaterSettings settings_;
  std::optional<MinisignPublicKey> public_key_;
};

// The artifact's file name for `version`.
std::string update_artifact_name(std::string_view version);

// https anywhere; plain http only when the host curl connects to is this
// machine's loopback.
bool is_allowed_update_url(const std::string& url);

}  // namespace keldor
