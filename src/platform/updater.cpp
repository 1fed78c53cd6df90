#include "updater.h"

#include <curl/curl.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "minisign.h"
#include "update_bundle.h"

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

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::string url_part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) {
    return {};
  }
  std::string value(text);
  curl_free(text);
  return value;
}

// The URL as curl will fetch it, or nothing when curl cannot read it.
UrlHandle parse_url(const std::string& text) {
  UrlHandle url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return {nullptr, &curl_url_cleanup};
  }
  return url;
}

// Encrypted transport everywhere but on this machine's own loopback, where the
// signature check alone protects the update. The host is the one curl connects
// to, whatever user part or port the text carries.
bool is_allowed(CURLU* url) {
  const std::string scheme = url_part(url, CURLUPART_SCHEME);
  if (scheme == "https") {
    return true;
  }
  const std::string host = url_part(url, CURLUPART_HOST);
  return scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

std::vector<unsigned char> fetch(const std::string& url, std::size_t limit,
                                 const UpdateProgress* progress) {
  const UrlHandle parsed = parse_url(url);
  if (!parsed || !is_allowed(parsed.get())) {
    throw UpdateError("refusing to download over an unencrypted connection: " + url);
  }
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 &curl_easy_cleanup);
  if (!curl) {
    throw UpdateError("the HTTP client could not start");
  }
  Download download{curl.get(), {}, limit, progress, false};
  std::array<char, CURL_ERROR_SIZE> error{};
  curl_easy_setopt(curl.get(), CURLOPT_CURLU, parsed.get());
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

// The signed file name carries the version, and the trusted comment, which the
// signature covers, names that file: an older build or another signed file
// cannot pass for the offered version.
std::string check_artifact_name(const UpdateInfo& update, std::string_view trusted_comment) {
  const std::string expected = update_artifact_name(update.version);
  const UrlHandle url = parse_url(update.url);
  const std::string path = url ? url_part(url.get(), CURLUPART_PATH) : std::string();
  if (path.substr(path.rfind('/') + 1) != expected) {
    return "the update for " + update.version + " must be named " + expected;
  }
  std::size_t start = 0;
  while (start < trusted_comment.size()) {
    const auto end = trusted_comment.find_first_of(" \t", start);
    if (trusted_comment.substr(start, end - start) == "file:" + expected) {
      return {};
    }
    start = end == std::string_view::npos ? end : end + 1;
  }
  return "the signature is not for " + expected;
}

}  // namespace

std::string update_artifact_name(std::string_view version) {
  return "keldor-" + std::string(version) + "-" + std::string(kPlatform) + ".tar";
}

bool is_allowed_update_url(const std::string& url) {
  const UrlHandle parsed = parse_url(url);
  return parsed && is_allowed(parsed.get());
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
  if (!is_newer_version(update.version, settings_.current_version)) {
    throw UpdateError("the update was refused: " + update.version + " is not newer than " +
                      settings_.current_version);
  }
  const auto bytes = fetch(update.url, kArtifactLimit, &progress);
  std::string trusted_comment;
  std::string refusal =
      minisign_verify(bytes, settings_.public_key_base64, update.signature, trusted_comment);
  if (refusal.empty()) {
    refusal = check_artifact_name(update, trusted_comment);
  }
  if (!refusal.empty()) {
    throw UpdateError("the update was refused: " + refusal);
  }
  if (progress.finished) {
    progress.finished();
  }
  install_update_bundle(bytes, settings_.installed);
}

}  // namespace keldor
