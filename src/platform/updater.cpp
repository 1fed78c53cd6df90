#include "updater.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "file_io.h"
#include "update_bundle.h"

namespace keldor {

namespace {

constexpr std::string_view kPlatform = "linux-x86_64";

using Clock = std::chrono::steady_clock;

std::string size_text(std::uint64_t bytes) {
  constexpr std::array<const char*, 4> units = {"bytes", "KiB", "MiB", "GiB"};
  std::size_t unit = 0;
  while (unit + 1 < units.size() && bytes >= 1024 && bytes % 1024 == 0) {
    bytes /= 1024;
    ++unit;
  }
  return std::to_string(bytes) + " " + units[unit];
}

// What one request may take, beyond the connect bound every request has.
struct RequestLimits {
  std::chrono::milliseconds total;
  std::uint64_t size;
  std::uint64_t minimum_rate = 0;  // bytes a second; 0: none
  std::chrono::milliseconds rate_grace{0};
};

using Keep = std::function<bool(const char* data, std::size_t length)>;

// One transfer: its body goes to `keep` piece by piece as it arrives.
struct Transfer {
  Transfer(RequestLimits request_limits, Keep keeper, const UpdateProgress* reported)
      : limits(request_limits), keep(std::move(keeper)), progress(reported) {}

  CURL* curl = nullptr;
  RequestLimits limits;
  Keep keep;
  const UpdateProgress* progress = nullptr;
  Clock::time_point start = Clock::now();
  std::uint64_t received = 0;
  bool started = false;
  std::string refusal;  // why we cut the transfer short, if we did
};

// The declared length is known once the headers are in, so the start is told
// with the first piece of the body.
void announce_start(Transfer& transfer) {
  if (transfer.started || transfer.progress == nullptr || !transfer.progress->started) {
    return;
  }
  transfer.started = true;
  curl_off_t length = -1;
  curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  transfer.progress->started(length > 0 ? static_cast<std::uint64_t>(length) : 0);
}

std::string too_large(const Transfer& transfer) {
  return "it is larger than " + size_text(transfer.limits.size);
}

// At the end of a successful answer's headers: a body announced too large is
// refused before a byte of it is read.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  if (std::string_view(data, length) != "\r\n" && std::string_view(data, length) != "\n") {
    return length;
  }
  long status = 0;
  curl_off_t announced = -1;
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  if (status >= 200 && status < 300 && announced > 0 &&
      static_cast<std::uint64_t>(announced) > transfer.limits.size) {
    transfer.refusal = too_large(transfer);
    return 0;
  }
  return length;
}

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* context) {
  auto& transfer = *static_cast<Transfer*>(context);
  const std::size_t length = size * count;
  if (transfer.received + length > transfer.limits.size) {
    transfer.refusal = too_large(transfer);
    return 0;  // curl ends the transfer with an error
  }
  announce_start(transfer);
  if (!transfer.keep(data, length)) {
    transfer.refusal = "it could not be written to disk";
    return 0;
  }
  transfer.received += length;
  if (transfer.progress != nullptr && transfer.progress->chunk) {
    transfer.progress->chunk(length);
  }
  return length;
}

// Called at least once a second, data or not: a transfer that falls behind its
// minimum average rate ends here.
int on_tick(void* context, curl_off_t /*download_total*/, curl_off_t /*downloaded*/,
            curl_off_t /*upload_total*/, curl_off_t /*uploaded*/) {
  auto& transfer = *static_cast<Transfer*>(context);
  const auto elapsed = Clock::now() - transfer.start;
  if (transfer.limits.minimum_rate == 0 || elapsed < transfer.limits.rate_grace) {
    return 0;
  }
  const double seconds = std::chrono::duration<double>(elapsed).count();
  if (static_cast<double>(transfer.received) >=
      static_cast<double>(transfer.limits.minimum_rate) * seconds) {
    return 0;
  }
  transfer.refusal = "it came slower than " + size_text(transfer.limits.minimum_rate) + "/s";
  return 1;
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

void fetch(const std::string& url, std::chrono::milliseconds connect, Transfer& transfer) {
  const UrlHandle parsed = parse_url(url);
  if (!parsed || !is_allowed(parsed.get())) {
    throw UpdateError("refusing to download over an unencrypted connection: " + url);
  }
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                 &curl_easy_cleanup);
  if (!curl) {
    throw UpdateError("the HTTP client could not start");
  }
  transfer.curl = curl.get();
  std::array<char, CURL_ERROR_SIZE> error{};
  curl_easy_setopt(curl.get(), CURLOPT_CURLU, parsed.get());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS,
                   static_cast<long>(transfer.limits.total.count()));
  // A stall late in a long download ends long before its average falls behind.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 30L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error.data());
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &on_data);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &on_tick);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  transfer.start = Clock::now();
  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) {
    std::string reason = transfer.refusal;
    // The same code stands for a connect or a stall that timed out; curl
    // rounds its own clock, so the ceiling may fire a moment before ours.
    constexpr auto kRounding = std::chrono::milliseconds(100);
    if (reason.empty() && code == CURLE_OPERATION_TIMEDOUT &&
        Clock::now() - transfer.start + kRounding >= transfer.limits.total) {
      reason =
          "it took longer than " +
          std::to_string(std::chrono::ceil<std::chrono::seconds>(transfer.limits.total).count()) +
          " s";
    }
    if (reason.empty()) {
      reason = error[0] != '\0' ? error.data() : curl_easy_strerror(code);
    }
    throw UpdateError("download of " + url + " failed: " + reason);
  }
  announce_start(transfer);
}

// The artifact's bytes on disk, in a file that has no name: it goes with the
// last descriptor, whether the update is installed, refused or the program
// ends half-way.
class DownloadFile {
 public:
  explicit DownloadFile(const std::filesystem::path& folder) {
    std::string name = (folder / ".keldor-update-XXXXXX").string();
    if (!folder.is_absolute()) {
      throw UpdateError("cannot tell where the program is installed");
    }
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
      throw UpdateError("cannot write the update next to the program in " + folder.string() + ": " +
                        std::strerror(errno));
    }
    ::unlink(name.c_str());
  }
  ~DownloadFile() { ::close(fd_); }
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  int fd() const { return fd_; }
  bool append(const char* data, std::size_t length) const { return write_all(fd_, data, length); }

 private:
  int fd_ = -1;
};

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

Updater::Updater(UpdaterSettings settings)
    : settings_(std::move(settings)),
      public_key_(parse_minisign_public_key(settings_.public_key)) {}

std::string Updater::key_refusal() const {
  if (settings_.public_key.empty()) {
    return "no update public key is configured";
  }
  if (!public_key_) {
    return "the update public key is malformed: it must be the key line minisign prints "
           "(RW...) or base64 of the whole .pub file";
  }
  return {};
}

std::optional<UpdateInfo> Updater::check() const {
  if (settings_.endpoint.empty()) {
    return std::nullopt;
  }
  if (const std::string refusal = key_refusal(); !refusal.empty()) {
    std::fprintf(stderr, "Update check failed: %s\n", refusal.c_str());
    return std::nullopt;
  }
  try {
    std::string bytes;
    Transfer transfer(
        {settings_.limits.check, settings_.limits.manifest_size},
        [&bytes](const char* data, std::size_t length) {
          bytes.append(data, length);
          return true;
        },
        nullptr);
    fetch(settings_.endpoint, settings_.limits.connect, transfer);
    const auto manifest = nlohmann::json::parse(bytes);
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
  if (const std::string refusal = key_refusal(); !refusal.empty()) {
    throw UpdateError(refusal);
  }
  if (!is_newer_version(update.version, settings_.current_version)) {
    throw UpdateError("the update was refused: " + update.version + " is not newer than " +
                      settings_.current_version);
  }
  const auto& limits = settings_.limits;
  const DownloadFile file(settings_.download_folder);
  Transfer transfer(
      {limits.download, limits.artifact_size, limits.minimum_rate, limits.rate_grace},
      [&file](const char* data, std::size_t length) { return file.append(data, length); },
      &progress);
  fetch(update.url, limits.connect, transfer);
  std::string trusted_comment;
  std::string refusal = minisign_verify(file.fd(), *public_key_, update.signature, trusted_comment);
  if (refusal.empty()) {
    refusal = check_artifact_name(update, trusted_comment);
  }
  if (!refusal.empty()) {
    throw UpdateError("the update was refused: " + refusal);
  }
  if (progress.finished) {
    progress.finished();
  }
  install_update_bundle(file.fd(), settings_.installed);
}

}  // namespace keldor
