#include "updater.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "minisign.h"

namespace keldor {

namespace {

constexpr std::size_t kManifestLimit = std::size_t{1} << 20;
constexpr std::size_t kArtifactLimit = std::size_t{1} << 30;
constexpr std::string_view kPlatform = "linux-x86_64";

struct Download {
  CURL* curl = nullptr;
  std::vector<unsigned char> bytes;
  std::size_t limit = 0;
  const UpdateProgress* progress = nullptr;
  bool started = false;
};

// The declared length is known once the headers are in, so the start is told
// with the first piece of the body.
void announce_start(Download& download) {
  if (download.started || download.progress == nullptr || !download.progress->started) {
    return;
  }
  download.started = true;
  curl_off_t length = -1;
  curl_easy_getinfo(download.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  download.progress->started(length > 0 ? static_cast<std::uint64_t>(length) : 0);
}

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* context) {
  auto& download = *static_cast<Download*>(context);
  const std::size_t length = size * count;
  if (download.bytes.size() + length > download.limit) {
    return 0;  // too large: curl ends the transfer with an error
  }
  announce_start(download);
  download.bytes.insert(download.bytes.end(), data, data + length);
  if (download.progress != nullptr && download.progress->chunk) {
    download.progress->chunk(length);
  }
  return length;
}

// Encrypted transport everywhere but on this machine's own loopback, where the
// signature check alone protects the update.
bool is_allowed_url(const std::string& url) {
  if (url.rfind("https://", 0) == 0) {
    return true;
  }
  return url.rfind("http://127.0.0.1:", 0) == 0 || url.rfind("http://127.0.0.1/", 0) == 0 ||
         url.rfind("http://localhost:", 0) == 0 || url.rfind("http://localhost/", 0) == 0;
}

std::vector<unsigned char> fetch(const std::string& url, std::size_t limit,
                                 const UpdateProgress* progress) {
  if (!is_allowed_url(url)) {
    throw UpdateError("refusing to download over an unencrypted connection: " + url);
  }
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 &curl_easy_cleanup);
  if (!curl) {
    throw UpdateError("the HTTP client could not start");
  }
  Download download{curl.get(), {}, limit, progress, false};
  std::array<char, CURL_ERROR_SIZE> error{};
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 30L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error.data());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &on_data);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &download);
  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) {
    throw UpdateError(std::string("download of ") + url +
                      " failed: " + (error[0] != '\0' ? error.data() : curl_easy_strerror(code)));
  }
  announce_start(download);
  return std::move(download.bytes);
}

void install_program(const std::vector<unsigned char>& bytes,
                     const std::filesystem::path& program) {
  std::string temporary = program.string() + ".update-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    throw UpdateError("cannot write next to " + program.string());
  }
  struct stat current {};
  const mode_t mode = ::stat(program.c_str(), &current) == 0 ? (current.st_mode & 07777) : 0755;
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
      ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  // The old program stays whole until the new one is complete.
  if (!written || std::rename(temporary.c_str(), program.c_str()) != 0) {
    ::unlink(temporary.c_str());
    throw UpdateError("cannot replace " + program.string());
  }
}

// "x.y.z" with an optional leading "v"; anything after the numbers (a
// pre-release tag) is ignored, and text that is no version reads as 0.0.0.
std::array<unsigned long, 3> version_parts(std::string_view text) {
  if (!text.empty() && text.front() == 'v') {
    text.remove_prefix(1);
  }
  std::array<unsigned long, 3> parts{};
  for (auto& part : parts) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), part);
    if (error != std::errc()) {
      return {};
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty() || text.front() != '.') {
      break;
    }
    text.remove_prefix(1);
  }
  return parts;
}

}  // namespace

bool is_newer_version(const std::string& candidate, const std::string& current) {
  return version_parts(candidate) > version_parts(current);
}

Updater::Updater(UpdaterSettings settings) : settings_(std::move(settings)) {}

std::optional<UpdateInfo> Updater::check() const {
  if (settings_.endpoint.empty()) {
    return std::nullopt;
  }
  try {
    const auto bytes = fetch(settings_.endpoint, kManifestLimit, nullptr);
    const auto manifest = nlohmann::json::parse(bytes.begin(), bytes.end());
    const auto& platform = manifest.at("platforms").at(std::string(kPlatform));
    UpdateInfo update{manifest.at("version").get<std::string>(), manifest.value("notes", ""),
                      platform.at("url").get<std::string>(),
                      platform.at("signature").get<std::string>()};
    if (!is_newer_version(update.version, settings_.current_version)) {
      return std::nullopt;
    }
    return update;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Update check failed: %s\n", error.what());
    return std::nullopt;
  }
}

void Updater::download_and_install(const UpdateInfo& update, const UpdateProgress& progress) const {
  if (settings_.public_key_base64.empty()) {
    throw UpdateError("no update public key is configured");
  }
  const auto bytes = fetch(update.url, kArtifactLimit, &progress);
  const std::string refusal = minisign_verify(bytes, settings_.public_key_base64, update.signature);
  if (!refusal.empty()) {
    throw UpdateError("the update was refused: " + refusal);
  }
  if (progress.finished) {
    progress.finished();
  }
  install_program(bytes, settings_.program);
}

}  // namespace keldor
