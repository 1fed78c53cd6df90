#pragma once
// Updates: the endpoint answers a JSON manifest {"version", "notes",
// "platforms": {"linux-x86_64": {"url", "signature"}}}; the artifact is the new
// program file, verified against the minisign public key before anything is
// written, then swapped in for the program file in one rename.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace keldor {

struct UpdaterSettings {
  std::string endpoint;           // empty: there are never updates
  std::string public_key_base64;  // the two-line minisign key file, base64
  std::string current_version;
  std::filesystem::path program;  // the file an update replaces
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

// True when `candidate` (x.y.z) is a later version than `current`.
bool is_newer_version(const std::string& candidate, const std::string& current);

}  // namespace keldor
