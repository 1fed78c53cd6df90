// The updater against a loopback HTTP server and a key pair made here: a
// signed archive is installed over copies of the program and its library,
// anything else is refused before a byte of either changes; a server that is
// slow, stalls or sends too much is given up on by the request's deadline.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "build_identity.h"
#include "immutable_folder.h"
#include "installed_program.h"
#include "previous_release_install.h"
#include "updater.h"
#include "updater_plugin.h"

namespace keldor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string base64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

std::string bytes_of(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A minisign key pair: the public key file as the build setting holds it, and
// a signer that writes .minisig files (prehashed, algorithm "ED").
struct KeyPair {
  unsigned char public_key[crypto_sign_PUBLICKEYBYTES];
  unsigned char secret_key[crypto_sign_SECRETKEYBYTES];
  std::string key_id = std::string(8, '\0');

  KeyPair() {
    crypto_sign_keypair(public_key, secret_key);
    randombytes_buf(key_id.data(), key_id.size());
  }

  // As minisign prints it, and the line of the key file that holds it.
  std::string key_line() const {
    return base64("Ed" + key_id + bytes_of(public_key, sizeof(public_key)));
  }
  // The whole key file, base64.
  std::string public_key_setting() const {
    return base64("untrusted comment: minisign public key\n" + key_line() + "\n");
  }

  // Minisign's default form signs the file's BLAKE2b-512 hash ("ED"), its
  // legacy form the file itself ("Ed").
  std::string sign(
      std::string_view data,
      std::string_view trusted_comment = "timestamp:1\tfile:keldor-4.1.0-linux-x86_64.tar\thashed",
      bool legacy = false) const {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof(hash), reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    const std::string message = legacy ? std::string(data) : bytes_of(hash, sizeof(hash));
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secret_key);
    std::string covered = bytes_of(signature, sizeof(signature)) + std::string(trusted_comment);
    unsigned char global[crypto_sign_BYTES];
    crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(covered.data()),
                         covered.size(), secret_key);
    return base64("untrusted comment: signature from minisign secret key\n" +
                  base64((legacy ? "Ed" : "ED") + key_id + bytes_of(signature, sizeof(signature))) +
                  "\ntrusted comment: " + std::string(trusted_comment) + "\n" +
                  base64(bytes_of(global, sizeof(global))) + "\n");
  }
};

// How the server answers one path: at once, or as a slow or hostile server
// would. Every pause ends as soon as the client leaves, and a silent answer
// waits 10 s at most, so no answer outlasts the test that asked for it.
struct Answer {
  Answer(std::string text = {}) : body(std::move(text)) {}  // NOLINT: at once, as a body
  static Answer paced(std::string text, std::size_t piece, std::chrono::milliseconds pause,
                      bool announce_length = true) {
    Answer answer(std::move(text));
    answer.piece = piece;
    answer.pause = pause;
    answer.announce_length = announce_length;
    return answer;
  }
  static Answer none() {
    Answer answer;
    answer.silent = true;
    return answer;
  }

  std::string body;
  bool announce_length = true;         // else the body ends when the connection does
  bool silent = false;                 // not even the head comes
  std::size_t piece = 0;               // the body in pieces of this many bytes ...
  std::chrono::milliseconds pause{0};  // ... each after this pause
};

// Answers GET requests from a path → answer table on a loopback address.
class LoopbackServer {
 public:
  explicit LoopbackServer(const char* host = "127.0.0.1") : host_(host) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, host, &address.sin_addr);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    socklen_t length = sizeof(address);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(fd_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void put(const std::string& path, Answer answer) {
    const std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::string url(const std::string& path) const {
    return "http://" + host_ + ":" + std::to_string(port_) + path;
  }
  unsigned short port() const { return port_; }
  int requests() const { return requests_; }
  int requests(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return asked_[path];
  }
  // Body bytes the last answer got out before it ended or the client left.
  std::size_t body_sent() const { return body_sent_; }

 private:
  // Waits `pause`; true when the client left (or sent more) meanwhile.
  static bool client_left(int client, std::chrono::milliseconds pause) {
    pollfd watched{client, POLLIN, 0};
    return ::poll(&watched, 1, static_cast<int>(pause.count())) != 0;
  }

  void serve() {
    for (;;) {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) {
        return;
      }
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) {
          break;
        }
        request.append(buffer, static_cast<std::size_t>(n));
      }
      ++requests_;
      std::istringstream line(request);
      std::string method;
      std::string path;
      line >> method >> path;
      Answer answer;
      bool found = false;
      {
        const std::lock_guard lock(mutex_);
        ++asked_[path];
        const auto known = answers_.find(path);
        found = known != answers_.end();
        answer = found ? known->second : Answer();
      }
      respond(client, method, found, answer);
      ::close(client);
    }
  }

  void respond(int client, const std::string& method, bool found, const Answer& answer) {
    body_sent_ = 0;
    if (answer.silent) {
      client_left(client, std::chrono::seconds(10));
      return;
    }
    std::string head = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    if (answer.announce_length) {
      head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    if (::send(client, head.data(), head.size(), MSG_NOSIGNAL) < 0 || method == "HEAD") {
      return;
    }
    const std::size_t piece = answer.piece > 0 ? answer.piece : answer.body.size();
    for (std::size_t at = 0; at < answer.body.size(); at += piece) {
      if (answer.pause.count() > 0 && client_left(client, answer.pause)) {
        return;
      }
      const std::size_t length = std::min(piece, answer.body.size() - at);
      if (::send(client, answer.body.data() + at, length, MSG_NOSIGNAL) !=
          static_cast<ssize_t>(length)) {
        return;
      }
      body_sent_ += length;
    }
  }

  std::string host_;
  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> asked_;
  int fd_ = -1;
  std::atomic<int> requests_{0};
  std::atomic<std::size_t> body_sent_{0};
  unsigned short port_ = 0;
  std::thread thread_;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A ustar archive of `files` (name → bytes), as `tar -cf` writes one.
std::string tar(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string archive;
  for (const auto& [name, bytes] : files) {
    std::string header(512, '\0');
    name.copy(header.data(), name.size());
    std::snprintf(header.data() + 100, 8, "%07o", 0755);
    std::snprintf(header.data() + 124, 12, "%011zo", bytes.size());
    header[156] = '0';
    constexpr std::string_view magic(
        "ustar\0"
        "00",
        8);
    magic.copy(header.data() + 257, magic.size());
    std::fill(header.begin() + 148, header.begin() + 156, ' ');
    unsigned sum = 0;
    for (const char c : header) {
      sum += static_cast<unsigned char>(c);
    }
    std::snprintf(header.data() + 148, 8, "%06o", sum);
    archive += header + bytes + std::string((512 - bytes.size() % 512) % 512, '\0');
  }
  return archive + std::string(1024, '\0');
}

const std::string kArtifact = "/keldor-4.1.0-linux-x86_64.tar";

// `bytes` with the stamp a build leaves in its program and its engine, so
// that an install takes them as files of that build.
std::string of_build(std::string_view bytes, std::string_view identity = "4.1.0+n3w") {
  return std::string(bytes) + '\0' + "keldor-build-identity:" + std::string(identity) + '\0';
}

const std::string kNewProgram = of_build("new program");
const std::string kNewLibrary = of_build("new library");
const std::map<std::string, std::string> kNewPair = {{"keldor", kNewProgram},
                                                     {"libkeldor.so", kNewLibrary}};

class HeldInstall;

class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    folder_ =
        std::filesystem::temp_directory_path() / ("keldor-update-" + std::to_string(::getpid()));
    installed_ = {{"keldor", folder_ / "bin" / "keldor"},
                  {"libkeldor.so", folder_ / "lib" / "libkeldor.so"}};
    std::filesystem::create_directories(folder_ / "bin");
    std::filesystem::create_directories(folder_ / "lib");
    install_old_files();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The manifest offers `version` at `path` with `signature`, `served` behind it.
  std::unique_ptr<LoopbackServer> serve(const Answer& served, const std::string& signature,
                                        const std::string& version = "4.1.0",
                                        const std::string& path = kArtifact) {
    auto server = std::make_unique<LoopbackServer>();
    server->put(path, served);
    const nlohmann::json manifest{
        {"version", version},
        {"notes", "Faster solving"},
        {"platforms", {{"linux-x86_64", {{"url", server->url(path)}, {"signature", signature}}}}}};
    server->put("/latest.json", manifest.dump());
    return server;
  }

  Updater updater(const std::string& endpoint, const KeyPair& keys) const {
    return updater(endpoint, keys.public_key_setting());
  }
  Updater updater(const std::string& endpoint, const std::string& public_key) const {
    return Updater({endpoint, public_key, "4.0.0", installed_, folder_ / "bin", limits_});
  }

  // The installed files with the text an install before the test left.
  void install_old_files() {
    for (const auto& [name, path] : installed_) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << kOld + name;
      std::filesystem::permissions(path, std::filesystem::perms(0755));
    }
  }

  // The new pair's archive in a file of its own, open for reading.
  int new_pair_archive() const {
    const auto path = folder_ / "update.tar";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << tar({{"keldor", kNewProgram}, {"libkeldor.so", kNewLibrary}});
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }

  // Runs `body` while an install of the new pair over the old files is held
  // before each of its steps in turn.
  void at_every_install_step(const std::function<void(int step, HeldInstall& install)>& body);

  // "old" or "new" when both installed files are of one install, else "mixed".
  std::string pair() const {
    if (unchanged()) {
      return "old";
    }
    const bool both_new = read_file(installed_.at("keldor")) == kNewProgram &&
                          read_file(installed_.at("libkeldor.so")) == kNewLibrary;
    return both_new ? "new" : "mixed";
  }

  // "new" or "old" when the installed file of `name` is of that install.
  std::string file_state(const std::string& name) const {
    const std::string text = read_file(installed_.at(name));
    if (text == kOld + name) {
      return "old";
    }
    return text == (name == "keldor" ? kNewProgram : kNewLibrary) ? "new" : "neither";
  }

  // Every name in the installed files' folders.
  std::vector<std::string> names_in_folders() const {
    std::vector<std::string> names;
    for (const char* folder : {"bin", "lib"}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder_ / folder)) {
        names.push_back(entry.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Both installed files as they were before any update.
  bool unchanged() const {
    return std::all_of(installed_.begin(), installed_.end(), [](const auto& file) {
      return read_file(file.second) == kOld + file.first;
    });
  }

  static inline const std::string kOld = "old ";
  std::filesystem::path folder_;
  InstalledFiles installed_;
  KeyPair keys_;
  UpdateLimits limits_;
};

std::size_t files_in(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

TEST_F(UpdaterTest, ASignedUpdateReplacesEveryFileTheProgramLoads) {
  for (const bool legacy : {false, true}) {
    const std::string program = of_build(std::string(100000, legacy ? 'l' : 'k'));
    const std::string artifact = tar({{"./keldor", program}, {"libkeldor.so", kNewLibrary}});
    const auto server = serve(
        artifact,
        keys_.sign(artifact, "timestamp:1\tfile:keldor-4.1.0-linux-x86_64.tar\thashed", legacy));
    const auto updates = updater(server->url("/latest.json"), keys_);
    const auto found = updates.check();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->version, "4.1.0");
    EXPECT_EQ(found->notes, "Faster solving");

    std::uint64_t announced = 0;
    std::uint64_t received = 0;
    int finished = 0;
    updates.download_and_install(
        *found, {[&](std::uint64_t length) { announced = length; },
                 [&](std::uint64_t length) { received += length; }, [&] { ++finished; }});
    EXPECT_EQ(read_file(installed_["keldor"]), program) << legacy;
    EXPECT_EQ(read_file(installed_["libkeldor.so"]), kNewLibrary);
    EXPECT_EQ(announced, artifact.size());
    EXPECT_EQ(received, artifact.size());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(std::filesystem::status(installed_["keldor"]).permissions(),
              std::filesystem::perms(0755));
    EXPECT_EQ(files_in(folder_ / "bin"), 1U);
    EXPECT_EQ(files_in(folder_ / "lib"), 1U);
  }
}

// Each case is signed by our key (or claims to be) and must change nothing.
TEST_F(UpdaterTest, AnythingButOurSignedArchiveOfTheOfferedVersionIsRefused) {
  const std::string artifact = tar({{"keldor", kNewProgram}, {"libkeldor.so", kNewLibrary}});
  const std::string notes = "Release notes of 4.1.0";
  const std::string old_build = tar({{"keldor", "3.0 program"}, {"libkeldor.so", "3.0 library"}});
  // The legacy form needs the whole file in memory: refused past 4 MiB.
  const std::string large =
      tar({{"keldor", std::string(std::size_t{5} << 20, 'k')}, {"libkeldor.so", kNewLibrary}});
  const std::string two_builds =
      tar({{"keldor", kNewProgram}, {"libkeldor.so", of_build("new library", "4.1.0+0th3r")}});
  const std::string no_identity = tar({{"keldor", kNewProgram}, {"libkeldor.so", "new library"}});
  const std::string stamped_twice =
      tar({{"keldor", of_build(kNewProgram, "4.1.0+0th3r")}, {"libkeldor.so", kNewLibrary}});
  // Its NUL comes further on than any build's identity reaches.
  const std::string unended =
      tar({{"keldor", kNewProgram},
           {"libkeldor.so", of_build("new library", "4.1.0+n3w" + std::string(300, 'n'))}});
  const std::string doctored =
      tar({{"keldor", kNewProgram},
           {"libkeldor.so", of_build("new library", "4.1.0+\x1b[2J\r\n" + std::string(100, 'x'))}});
  const KeyPair stranger;
  struct Case {
    const char* name;
    std::string served;
    std::string signature;
    std::string version;
    std::string path;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"tampered artifact", artifact + "!", keys_.sign(artifact), "4.1.0", kArtifact,
       "does not match"},
      {"signed with another key", artifact, stranger.sign(artifact), "4.1.0", kArtifact,
       "another key"},
      {"signature not base64", artifact, "%%%", "4.1.0", kArtifact, "malformed"},
      {"an older build offered as 9.9.9", old_build,
       keys_.sign(old_build, "timestamp:1\tfile:keldor-3.0.0-linux-x86_64.tar\thashed"), "9.9.9",
       "/keldor-9.9.9-linux-x86_64.tar", "not for keldor-9.9.9-linux-x86_64.tar"},
      {"the old build under its own name", old_build,
       keys_.sign(old_build, "timestamp:1\tfile:keldor-3.0.0-linux-x86_64.tar\thashed"), "9.9.9",
       "/keldor-3.0.0-linux-x86_64.tar", "must be named keldor-9.9.9-linux-x86_64.tar"},
      {"signed release notes", notes, keys_.sign(notes, "timestamp:1\tfile:notes.txt"), "4.1.0",
       kArtifact, "not for keldor-4.1.0"},
      {"a file name that only starts like ours", artifact,
       keys_.sign(artifact, "timestamp:1 file:keldor-4.1.0-linux-x86_64.tar.sig"), "4.1.0",
       kArtifact, "not for"},
      {"an archive without the library", tar({{"keldor", kNewProgram}}),
       keys_.sign(tar({{"keldor", kNewProgram}})), "4.1.0", kArtifact, "exactly the program"},
      {"an archive with one more file",
       tar({{"keldor", "p"}, {"libkeldor.so", "l"}, {"../evil", "x"}}),
       keys_.sign(tar({{"keldor", "p"}, {"libkeldor.so", "l"}, {"../evil", "x"}})), "4.1.0",
       kArtifact, "exactly the program"},
      {"not an archive", notes, keys_.sign(notes), "4.1.0", kArtifact, "archive"},
      {"a program and an engine of two builds", two_builds, keys_.sign(two_builds), "4.1.0",
       kArtifact,
       "the update's files are not of one build (keldor is of 4.1.0+n3w, libkeldor.so is of "
       "4.1.0+0th3r); the program was left as it was"},
      {"an engine that names no build", no_identity, keys_.sign(no_identity), "4.1.0", kArtifact,
       "libkeldor.so names no build"},
      {"a program whose stamps name two builds", stamped_twice, keys_.sign(stamped_twice), "4.1.0",
       kArtifact, "keldor names no build"},
      {"an engine whose stamp never ends", unended, keys_.sign(unended), "4.1.0", kArtifact,
       "libkeldor.so names no build"},
      {"an engine of a doctored identity", doctored, keys_.sign(doctored), "4.1.0", kArtifact,
       "libkeldor.so is of "
       "4.1.0+\\x1b[2J\\x0d\\x0axxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...)"},
      {"a large file signed in the legacy form", large,
       keys_.sign(large, "timestamp:1\tfile:keldor-4.1.0-linux-x86_64.tar", true), "4.1.0",
       kArtifact, "legacy form"},
  };
  for (const auto& c : cases) {
    const auto server = serve(c.served, c.signature, c.version, c.path);
    const auto updates = updater(server->url("/latest.json"), keys_);
    const auto found = updates.check();
    ASSERT_TRUE(found.has_value()) << c.name;
    try {
      updates.download_and_install(*found, {});
      ADD_FAILURE() << c.name << ": installed";
    } catch (const UpdateError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.name;
    }
    EXPECT_TRUE(unchanged()) << c.name;
  }
}

// A file is read a piece at a time: its stamp is found wherever it lies, the
// tag or the identity cut by the end of a piece, and twice is still one
// build.
TEST(BuildStamp, IsReadWhereverItLiesInTheFile) {
  const auto path =
      std::filesystem::temp_directory_path() / ("keldor-stamp-" + std::to_string(::getpid()));
  const std::size_t piece = 64 * 1024;
  for (const std::size_t before : {std::size_t{0}, piece - 12, piece - 26, piece - 30, 3 * piece}) {
    for (const int stamps : {1, 2}) {
      std::string bytes(before, 'k');
      for (int i = 0; i < stamps; ++i) {
        bytes += of_build("kkkk");
      }
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      EXPECT_EQ(stamped_build_identity(fd, 0, bytes.size()), "4.1.0+n3w")
          << before << " " << stamps;
      ::close(fd);
    }
  }
  std::filesystem::remove(path);
}

TEST_F(UpdaterTest, AFileThatCannotBeReplacedLeavesEveryFileAsItWas) {
  // The library's place holds a folder: the program is swapped in first, and
  // must be put back.
  std::filesystem::remove(installed_["libkeldor.so"]);
  std::filesystem::create_directory(installed_["libkeldor.so"]);
  const std::string artifact = tar({{"keldor", kNewProgram}, {"libkeldor.so", kNewLibrary}});
  const auto server = serve(artifact, keys_.sign(artifact));
  const auto updates = updater(server->url("/latest.json"), keys_);
  EXPECT_THROW(updates.download_and_install(*updates.check(), {}), UpdateError);
  EXPECT_EQ(read_file(installed_["keldor"]), kOld + "keldor");
  EXPECT_EQ(files_in(folder_ / "bin"), 1U);
  EXPECT_EQ(files_in(folder_ / "lib"), 1U);
}

TEST_F(UpdaterTest, AFileWhosePlaceIsUnknownIsNotWrittenAnywhere) {
  const std::string artifact = tar({{"keldor", kNewProgram}, {"libkeldor.so", kNewLibrary}});
  const auto archive_path = folder_ / "update.tar";
  std::ofstream(archive_path, std::ios::binary) << artifact;
  const int archive = ::open(archive_path.c_str(), O_RDONLY | O_CLOEXEC);
  auto installed = installed_;
  installed["libkeldor.so"] = "";  // the library's path could not be found
  EXPECT_THROW(install_update_bundle(archive, installed), UpdateError);
  ::close(archive);
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(files_in(folder_ / "bin"), 1U);
}

TEST_F(UpdaterTest, ADownloadFolderThatCannotBeWrittenIsNamedWithTheSystemsReason) {
  const std::string artifact = tar({{"keldor", kNewProgram}, {"libkeldor.so", kNewLibrary}});
  const auto server = serve(artifact, keys_.sign(artifact));
  const auto missing = folder_ / "missing";
  const Updater updates({server->url("/latest.json"), keys_.public_key_setting(), "4.0.0",
                         installed_, missing, limits_});
  try {
    updates.download_and_install(*updates.check(), {});
    ADD_FAILURE() << "installed through a folder that does not exist";
  } catch (const UpdateError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot write the update next to the program in " +
                                             missing.string() + ": No such file or directory");
  }
  EXPECT_TRUE(unchanged());
}

// The changes a clean install makes to the disk, in order, each of which a
// test may end the process before, hold it at or fail: for each file, its
// staged file created, written, given its mode and synced (1-8); the old
// files' second names (9, 10) and the folders synced, bin then lib (11, 12);
// the journal written (13-15) and renamed into place, which commits the swap
// (16), and the folders synced (17, 18); the new files renamed into place
// (19, 20) and the folders synced (21, 22); the second names removed (23,
// 24), the folders synced (25, 26); the journal removed (27) and the folders
// synced (28, 29).
constexpr int kStagingSteps = 8;
constexpr int kCommitStep = 16;
constexpr int kSecondRenameStep = 20;
constexpr int kInstallSteps = 29;

// A hook that counts the steps and answers `at(step)` for each.
InstallStepHook numbered(const std::function<int(int step)>& at) {
  return [at, reached = 0]() mutable { return at(++reached); };
}

// Waits for a child for up to `deadline`; its exit status, or -1 when it had
// to be killed.
int wait_for(pid_t child, std::chrono::seconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a child process, which exits with what it returns.
int in_child(const std::function<int()>& body,
             std::chrono::seconds deadline = std::chrono::seconds(10)) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(body());
  }
  return wait_for(child, deadline);
}

// An install ended with no clean-up at all (a kill, a power loss) before each
// of its steps: the next start finds the old pair until the swap was committed
// and the new one after, asks for a restart exactly when it put other files in
// place, and leaves nothing beside them, not even what an earlier build left.
TEST_F(UpdaterTest, AnInstallKilledAtAnyStepIsSettledByTheNextStart) {
  {
    int steps = 0;
    const int archive = new_pair_archive();
    install_update_bundle(archive, installed_, numbered([&](int step) { return steps = step, 0; }));
    ::close(archive);
    ASSERT_EQ(steps, kInstallSteps);
  }
  for (int step = 1; step <= kInstallSteps; ++step) {
    install_old_files();
    std::ofstream(folder_ / "bin" / "keldor.update-Xy12Zw") << "an earlier build's staging";
    const int archive = new_pair_archive();
    const int killed = in_child([&] {
      try {
        install_update_bundle(archive, installed_, numbered([&](int reached) {
                                if (reached == step) {
                                  ::_exit(0);
                                }
                                return 0;
                              }));
      } catch (...) {
      }
      return 1;
    });
    ::close(archive);
    ASSERT_EQ(killed, 0) << step;
    const std::string before = pair();
    const StartCheck start = finish_update_install(installed_);
    EXPECT_EQ(start.load_afresh, pair() != before) << step;
    EXPECT_EQ(start.unsettled, "") << step;
    EXPECT_EQ(pair(), step > kCommitStep ? "new" : "old") << step;
    EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << step;
    EXPECT_FALSE(finish_update_install(installed_).load_afresh) << step;
  }
}

// The previous release's install of the new pair ended (a kill, a power
// loss) before each of its steps: this release's start, or its install,
// settles it by that release's own journal, the old pair until its swap was
// committed and the new one after, and leaves nothing beside the pair, its
// journal and lock neither.
TEST_F(UpdaterTest, ThePreviousReleasesInstallCutOffAtAnyStepIsSettledWhole) {
  for (int step = 1; step <= kPreviousReleaseSteps + 1; ++step) {
    for (const bool by_an_install : {false, true}) {
      const std::string which = std::to_string(step) + (by_an_install ? " install" : " start");
      install_old_files();
      previous_release_install(installed_, kNewPair,
                               numbered([step](int reached) { return reached == step ? 1 : 0; }));
      const std::string before = pair();
      if (by_an_install) {
        EXPECT_NO_THROW(UpdateInstall(installed_, {})) << which;
      } else {
        const StartCheck start = finish_update_install(installed_);
        EXPECT_EQ(start.unsettled, "") << which;
        EXPECT_EQ(start.load_afresh, pair() != before) << which;
      }
      EXPECT_EQ(pair(), step > kPreviousReleaseCommitStep ? "new" : "old") << which;
      EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << which;
    }
  }
}

// Whichever folder cannot be made durable is the one an install's answer
// names, with the system's reason: the program's and the engine's each fail
// at one step of their own.
TEST_F(UpdaterTest, AFolderThatCannotBeSyncedIsTheOneNamed) {
  const std::string prefix = "cannot write in ";
  std::set<std::string> named;
  for (int step = 1; step <= kInstallSteps; ++step) {
    install_old_files();
    const int archive = new_pair_archive();
    try {
      install_update_bundle(archive, installed_,
                            numbered([&](int at) { return at == step ? EIO : 0; }));
    } catch (const UpdateError& error) {
      const std::string answer = error.what();
      if (answer.starts_with(prefix)) {
        named.insert(answer.substr(prefix.size(), answer.find(';') - prefix.size()));
      }
    }
    ::close(archive);
    finish_update_install(installed_);
  }
  EXPECT_THAT(named, ElementsAre((folder_ / "bin").string() + ": Input/output error",
                                 (folder_ / "lib").string() + ": Input/output error"));
}

// A start in folders it cannot write, after an install was cut off with the
// program new and the library still staged, says that the files may not
// match and that it does not go on; the first start that can write finishes
// the install.
TEST_F(UpdaterTest, AStartThatCannotSettleAnInterruptedInstallSaysSo) {
  for (const auto& [name, target] : installed_) {
    std::filesystem::create_hard_link(target, target.string() + ".update-old");
  }
  const auto program = installed_["keldor"];
  std::ofstream(program.string() + ".update-new") << kNewProgram;
  std::filesystem::rename(program.string() + ".update-new", program);
  std::ofstream(installed_["libkeldor.so"].string() + ".update-new") << kNewLibrary;
  std::ofstream(installed_["libkeldor.so"].string() + ".update-journal") << "commit";
  ASSERT_EQ(pair(), "mixed");
  if (!set_immutable(folder_ / "bin", true) || !set_immutable(folder_ / "lib", true)) {
    set_immutable(folder_ / "bin", false);
    GTEST_SKIP() << "this file system cannot make a folder that even root cannot write in";
  }
  ::testing::internal::CaptureStderr();
  const StartCheck start = finish_update_install(installed_);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(set_immutable(folder_ / "bin", false) && set_immutable(folder_ / "lib", false));
  EXPECT_FALSE(start.load_afresh);
  EXPECT_EQ(pair(), "mixed");
  EXPECT_THAT(start.unsettled,
              HasSubstr("Keldor does not start: an interrupted update could not be settled: "
                        "cannot lock " +
                        (folder_ / "lib" / "libkeldor.so.update-lock").string()));
  EXPECT_THAT(start.unsettled, HasSubstr("its program and engine may be of two versions"));
  EXPECT_EQ(said, start.unsettled + "\n");
  EXPECT_TRUE(finish_update_install(installed_).load_afresh);
  EXPECT_EQ(pair(), "new");
  EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so"));
}

// An install whose step fails with EIO, and then a second step (one of its
// undo, often): its answer tells what the folder holds, and the next start
// keeps that promise. Success means both new files are in place and stay;
// "left as it was" means both old ones are; any other answer names each file
// and what the next start does with it.
TEST_F(UpdaterTest, AnInstallFailingAtAnyStepAnswersWhatTheFolderHolds) {
  for (int first = 1; first <= kInstallSteps; ++first) {
    for (int second = first; second <= std::min(first + 16, kInstallSteps + 8); ++second) {
      const std::string which = std::to_string(first) + "," + std::to_string(second);
      install_old_files();
      const int archive = new_pair_archive();
      std::string answer = "installed";
      try {
        install_update_bundle(archive, installed_, numbered([&](int step) {
                                return step == first || step == second ? EIO : 0;
                              }));
      } catch (const UpdateError& error) {
        answer = error.what();
      }
      ::close(archive);
      const std::string files = "keldor is " + file_state("keldor") + " and libkeldor.so is " +
                                file_state("libkeldor.so");
      std::string promised = "old";
      if (answer == "installed" || answer.ends_with("finishes the update")) {
        promised = "new";
      }
      if (answer == "installed" || answer.ends_with("the program was left as it was")) {
        EXPECT_EQ(pair(), promised) << which << ": " << answer;
      } else {
        EXPECT_THAT(answer, HasSubstr(files + " until the next start")) << which;
      }
      if (first == second) {
        EXPECT_NE(pair(), "mixed") << which << ": " << answer;
      }
      finish_update_install(installed_);
      EXPECT_EQ(pair(), promised) << which << ": " << answer;
      EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << which;
    }
  }
}

// Every name in the install folders with what it holds.
std::map<std::string, std::string> folder_contents(const std::filesystem::path& root) {
  std::map<std::string, std::string> contents;
  for (const char* folder : {"bin", "lib"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      contents[entry.path().filename().string()] = read_file(entry.path());
    }
  }
  return contents;
}

// The next line on `fd`, or what came before the end or `timeout`.
std::string line_from(int fd, std::chrono::milliseconds timeout) {
  std::string text;
  char c = 0;
  pollfd watch{fd, POLLIN, 0};
  while (::poll(&watch, 1, static_cast<int>(timeout.count())) == 1 && ::read(fd, &c, 1) == 1 &&
         c != '\n') {
    text += c;
  }
  return text;
}

// An install in a child process, held before its step `step` until resumed;
// what it answers comes back on a pipe.
class HeldInstall {
 public:
  HeldInstall(const InstalledFiles& installed, int archive, int step)
      : HeldInstall(
            [&installed, archive](const InstallStepHook& hook) {
              install_update_bundle(archive, installed, hook);
            },
            step) {}

  // `install` is handed the hook to call before each of its steps.
  HeldInstall(const std::function<void(const InstallStepHook& hook)>& install, int step) {
    EXPECT_EQ(::pipe2(reached_.data(), O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(resume_.data(), O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(answer_.data(), O_CLOEXEC), 0);
    pid_ = ::fork();
    if (pid_ != 0) {
      return;
    }
    std::string answer = "installed";
    try {
      install(numbered([&](int at) {
        char byte = 0;
        if (at == step &&
            (::write(reached_[1], &byte, 1) != 1 || ::read(resume_[0], &byte, 1) != 1)) {
          ::_exit(3);
        }
        return 0;
      }));
    } catch (const UpdateError& error) {
      answer = error.what();
    }
    answer += '\n';
    ::_exit(::write(answer_[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size())
                ? 0
                : 4);
  }
  ~HeldInstall() {
    if (pid_ > 0) {
      wait_for(pid_, std::chrono::seconds(0));
    }
    for (const auto& pipe : {reached_, resume_, answer_}) {
      ::close(pipe[0]);
      ::close(pipe[1]);
    }
  }
  HeldInstall(const HeldInstall&) = delete;
  HeldInstall& operator=(const HeldInstall&) = delete;

  bool reached() const {
    pollfd held{reached_[0], POLLIN, 0};
    return ::poll(&held, 1, 10000) == 1;
  }

  // What the install answers once it goes on.
  std::string resume() {
    char byte = 0;
    EXPECT_EQ(::write(resume_[1], &byte, 1), 1);
    std::string answer = line_from(answer_[0], std::chrono::seconds(10));
    EXPECT_EQ(wait_for(std::exchange(pid_, -1), std::chrono::seconds(10)), 0);
    return answer;
  }

 private:
  std::array<int, 2> reached_{-1, -1};
  std::array<int, 2> resume_{-1, -1};
  std::array<int, 2> answer_{-1, -1};
  pid_t pid_ = -1;
};

void UpdaterTest::at_every_install_step(
    const std::function<void(int step, HeldInstall& install)>& body) {
  for (int step = 1; step <= kInstallSteps; ++step) {
    install_old_files();
    const int archive = new_pair_archive();
    {
      HeldInstall install(installed_, archive, step);
      ASSERT_TRUE(install.reached()) << step;
      body(step, install);
    }
    ::close(archive);
  }
}

// A start of the program in a child process, its standard error on a pipe;
// it ends with 0 to go on as it is, 2 to load the pair afresh, 1 to refuse.
class StartedCopy {
 public:
  StartedCopy(const InstalledFiles& installed, std::chrono::milliseconds wait) {
    std::array<int, 2> said{};
    EXPECT_EQ(::pipe2(said.data(), O_CLOEXEC), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(said[1], STDERR_FILENO);
      const StartCheck start = finish_update_install(installed, wait);
      ::_exit(!start.unsettled.empty() ? 1 : start.load_afresh ? 2 : 0);
    }
    ::close(said[1]);
    said_ = said[0];
  }
  ~StartedCopy() {
    if (pid_ > 0) {
      wait_for(pid_, std::chrono::seconds(0));
    }
    ::close(said_);
  }
  StartedCopy(const StartedCopy&) = delete;
  StartedCopy& operator=(const StartedCopy&) = delete;

  std::string error_line() const { return line_from(said_, std::chrono::seconds(10)); }
  int wait() { return wait_for(std::exchange(pid_, -1), std::chrono::seconds(20)); }

 private:
  pid_t pid_ = -1;
  int said_ = -1;
};

constexpr std::string_view kWaiting =
    "Another copy of Keldor is installing an update; this start waits for it";

// Which file is which after a start, as an install's answer promises it:
// "new", "old", or "none" when it promises no start will make them match.
std::string promised_by(const std::string& answer) {
  if (answer == "installed" || answer.ends_with("finishes the update")) {
    return "new";
  }
  if (answer.ends_with("the program was left as it was") ||
      answer.ends_with("puts the old files back")) {
    return "old";
  }
  return "none";
}

// A copy of the program started while another installs (one that skips the
// single-instance guard), at any step, from the program file the install
// replaces (its image then reads "keldor (deleted)"): it takes the same lock,
// waits for the install without touching the folder, and then loads the new
// pair afresh when the install renamed a file in after the copy looked (a
// copy that loaded the replaced files finds that from what it mapped); its
// own install meanwhile is refused.
TEST_F(UpdaterTest, ACopyStartingDuringAnInstallWaitsForItAndLoadsTheNewPair) {
  const InstalledFiles copy{
      {"keldor", installed_program(installed_.at("keldor").string() + " (deleted)")},
      {"libkeldor.so", installed_.at("libkeldor.so")}};
  at_every_install_step([&](int step, HeldInstall& install) {
    const auto during = folder_contents(folder_);
    StartedCopy started(copy, std::chrono::seconds(10));
    EXPECT_THAT(started.error_line(), HasSubstr(kWaiting)) << step;
    const int another = ::open((folder_ / "update.tar").c_str(), O_RDONLY | O_CLOEXEC);
    try {
      install_update_bundle(another, installed_);
      ADD_FAILURE() << step << ": a second install went on";
    } catch (const UpdateError& error) {
      EXPECT_THAT(error.what(), HasSubstr("another copy of Keldor is installing an update"));
    }
    ::close(another);
    EXPECT_EQ(folder_contents(folder_), during) << step;
    EXPECT_EQ(install.resume(), "installed") << step;
    EXPECT_EQ(started.wait(), step <= kSecondRenameStep ? 2 : 0) << step;
    EXPECT_EQ(pair(), "new") << step;
    EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << step;
  });
}

// A start while the previous release installs, held before each of its steps
// once it holds its lock, waits for it without touching the folder, and an
// install of this release is refused meanwhile; once the install ends, the
// start finds the new pair whole, loads it afresh when a file was renamed in
// after it looked, and leaves nothing beside it.
TEST_F(UpdaterTest, AStartWaitsForAnInstallOfThePreviousRelease) {
  constexpr int kLastRename = kPreviousReleaseCommitStep + 2;
  for (int step = 2; step <= kPreviousReleaseSteps; ++step) {
    install_old_files();
    HeldInstall install(
        [&](const InstallStepHook& hook) { previous_release_install(installed_, kNewPair, hook); },
        step);
    ASSERT_TRUE(install.reached()) << step;
    StartedCopy started(installed_, std::chrono::seconds(10));
    EXPECT_THAT(started.error_line(), HasSubstr(kWaiting)) << step;
    const auto during = folder_contents(folder_);
    const int archive = new_pair_archive();
    try {
      install_update_bundle(archive, installed_);
      ADD_FAILURE() << step << ": an install went on";
    } catch (const UpdateError& error) {
      EXPECT_THAT(error.what(), HasSubstr("another copy of Keldor is installing an update"));
    }
    ::close(archive);
    EXPECT_EQ(folder_contents(folder_), during) << step;
    EXPECT_EQ(install.resume(), "installed") << step;
    EXPECT_EQ(started.wait(), step <= kLastRename ? 2 : 0) << step;
    EXPECT_EQ(pair(), "new") << step;
    EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << step;
  }
}

// Another copy that holds a lock a while and changes nothing (its own start
// settling, this release's or the previous one's) makes a start wait, and
// gives it nothing to load afresh: no restart, and so no restarted start
// that finds the lock held again and refuses "changed again".
TEST_F(UpdaterTest, ALockHeldByACopyThatChangesNothingIsNoChange) {
  for (const auto& lock : {installed_.at("libkeldor.so").string() + ".update-lock",
                           installed_.at("keldor").string() + ".update-lock"}) {
    HeldInstall holder(
        [&lock](const InstallStepHook& hook) {
          const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
          ::flock(fd, LOCK_EX);
          hook();
          ::unlink(lock.c_str());
          ::close(fd);
        },
        1);
    ASSERT_TRUE(holder.reached()) << lock;
    StartedCopy started(installed_, std::chrono::seconds(10));
    EXPECT_THAT(started.error_line(), HasSubstr(kWaiting)) << lock;
    EXPECT_EQ(holder.resume(), "installed") << lock;
    EXPECT_EQ(started.wait(), 0) << lock;
    EXPECT_EQ(pair(), "old") << lock;
    EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << lock;
  }
}

// A renamed copy of the program, or a second link to it, shares the engine
// with bin/keldor and so its lock: while either installs, whichever way
// round, the other's install is refused and its start waits for it without
// touching the folder, then loads the installed files afresh.
TEST_F(UpdaterTest, CopiesSharingOneEngineInstallOneAtATime) {
  const auto program = installed_.at("keldor");
  const auto other = program.parent_path() / "keldor-other";
  const InstalledFiles other_copy{{"keldor", other},
                                  {"libkeldor.so", installed_.at("libkeldor.so")}};
  for (const bool hard_link : {false, true}) {
    for (const bool other_installs : {true, false}) {
      const std::string which = std::string(hard_link ? "hard link" : "renamed copy") +
                                (other_installs ? " installs" : " starts");
      install_old_files();
      std::filesystem::remove(other);
      if (hard_link) {
        std::filesystem::create_hard_link(program, other);
      } else {
        std::filesystem::copy_file(program, other);
      }
      const InstalledFiles& installing = other_installs ? other_copy : installed_;
      const InstalledFiles& starting = other_installs ? installed_ : other_copy;
      const int archive = new_pair_archive();
      {
        HeldInstall install(installing, archive, kSecondRenameStep);
        ASSERT_TRUE(install.reached()) << which;
        const auto during = folder_contents(folder_);
        StartedCopy started(starting, std::chrono::seconds(10));
        EXPECT_THAT(started.error_line(), HasSubstr(kWaiting)) << which;
        const int another = ::open((folder_ / "update.tar").c_str(), O_RDONLY | O_CLOEXEC);
        try {
          install_update_bundle(another, starting);
          ADD_FAILURE() << which << ": a second install went on";
        } catch (const UpdateError& error) {
          EXPECT_THAT(error.what(), HasSubstr("another copy of Keldor is installing an update"))
              << which;
        }
        ::close(another);
        EXPECT_EQ(folder_contents(folder_), during) << which;
        EXPECT_EQ(install.resume(), "installed") << which;
        EXPECT_EQ(started.wait(), 2) << which;
      }
      ::close(archive);
      EXPECT_EQ(read_file(installing.at("keldor")), kNewProgram) << which;
      EXPECT_EQ(read_file(installed_.at("libkeldor.so")), kNewLibrary) << which;
    }
  }
}

// A start that finds the lock held, here by an install stopped between its
// two renames, waits for it; past its bound it says why it does not go on,
// and touches nothing of the install, which then ends with the new pair.
TEST_F(UpdaterTest, AStartFindingTheLockHeldPastItsWaitDoesNotGoOn) {
  const int archive = new_pair_archive();
  HeldInstall install(installed_, archive, kSecondRenameStep);
  ASSERT_TRUE(install.reached());
  ASSERT_EQ(pair(), "mixed");
  const auto during = folder_contents(folder_);
  ::testing::internal::CaptureStderr();
  const StartCheck start = finish_update_install(installed_, std::chrono::milliseconds(400));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(start.unsettled,
            "Keldor does not start: another copy of Keldor has been installing an update for "
            "over 1 s (it holds " +
                (folder_ / "lib" / "libkeldor.so.update-lock").string() +
                "); its program and engine may be of two versions");
  EXPECT_THAT(said, HasSubstr(kWaiting));
  EXPECT_THAT(said, HasSubstr(start.unsettled + "\n"));
  EXPECT_EQ(folder_contents(folder_), during);
  EXPECT_EQ(install.resume(), "installed");
  ::close(archive);
  EXPECT_EQ(pair(), "new");
}

// An earlier build started from the replaced program locked and settled
// "keldor (deleted)" and the real library in the middle of an install. At
// whatever step it did so, the install's answer names the step that failed
// and why, and the next start does what the answer promises.
TEST_F(UpdaterTest, AnInstallDisturbedAtAnyStepSaysWhyAndTheNextStartKeepsItsWord) {
  const InstalledFiles earlier_build{{"keldor", installed_.at("keldor").string() + " (deleted)"},
                                     {"libkeldor.so", installed_.at("libkeldor.so")}};
  at_every_install_step([&](int step, HeldInstall& install) {
    finish_update_install(earlier_build, std::chrono::milliseconds(0));
    const std::string answer = install.resume();
    const std::string promised = promised_by(answer);
    if (answer != "installed") {
      EXPECT_THAT(answer, ::testing::MatchesRegex("[a-z][^;]*[^ ]: [A-Za-z][^;]*; .*")) << step;
    }
    if (answer.ends_with("the program was left as it was")) {
      EXPECT_EQ(pair(), "old") << step << ": " << answer;
    }
    finish_update_install(installed_);
    EXPECT_EQ(pair(), promised == "none" ? "mixed" : promised) << step << ": " << answer;
    EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << step;
  });
}

struct ImageLinkCase {
  const char* name;
  std::string link;        // under the test's folder
  std::string installed;   // the same
  bool file_at_link;       // a file of another program has the link's name
  bool link_is_the_image;  // the running image has the link's name
};

// Only the suffix the system gives a replaced file's link is dropped, and only
// when the running image is not really named so.
TEST_F(UpdaterTest, TheInstalledProgramIsNamedWithoutWhatAReplacedImageReads) {
  const std::vector<ImageLinkCase> cases = {
      {"plain", "keldor", "keldor", false, false},
      {"replaced", "keldor (deleted)", "keldor", false, false},
      {"replaced_with_a_file_of_that_name", "keldor (deleted)", "keldor", true, false},
      {"named_so_and_replaced", "keldor (deleted) (deleted)", "keldor (deleted)", false, false},
      {"named_so", "keldor (deleted)", "keldor (deleted)", false, true},
      {"no_space", "keldor(deleted)", "keldor(deleted)", false, false},
  };
  for (const auto& row : cases) {
    const auto link = folder_ / "bin" / row.link;
    if (row.file_at_link) {
      std::ofstream(link) << "another program";
    }
    if (row.link_is_the_image) {
      std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe"), link);
    }
    EXPECT_EQ(installed_program(link), folder_ / "bin" / row.installed) << row.name;
    std::filesystem::remove(link);
  }
}

// A copy that loaded one file before an install's rename and the other after
// it runs a mixed pair: it must see that the file it mapped was replaced under
// its name, and not take a file removed with nothing in its place, or one
// really named so, for a replaced one.
TEST_F(UpdaterTest, AFileReplacedSinceItWasLoadedIsToldApart) {
  enum class Then { kKept, kReplaced, kRemoved };
  struct MappedCase {
    const char* name;
    std::string file;
    Then then;
    bool expected;
  };
  const std::vector<MappedCase> cases = {
      {"kept", "libkeldor.so", Then::kKept, false},
      {"replaced", "libkeldor.so", Then::kReplaced, true},
      {"removed", "libkeldor.so", Then::kRemoved, false},
      {"named_so", "libkeldor.so (deleted)", Then::kKept, false},
  };
  for (const auto& row : cases) {
    const auto path = folder_ / "lib" / row.file;
    std::ofstream(path) << std::string(4096, 'o');
    std::ofstream(folder_ / "lib" / "libkeldor.so", std::ios::app) << "";  // the plain name too
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << row.name;
    void* image = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    ASSERT_NE(image, MAP_FAILED) << row.name;
    if (row.then == Then::kReplaced) {
      std::ofstream(path.string() + ".update-new") << "the new engine";
      std::filesystem::rename(path.string() + ".update-new", path);
    } else if (row.then == Then::kRemoved) {
      std::filesystem::remove(path);
    }
    EXPECT_EQ(replaced_since_loaded(static_cast<char*>(image) + 100), row.expected) << row.name;
    ::munmap(image, 4096);
    std::filesystem::remove(path);
  }
  EXPECT_FALSE(replaced_since_loaded(reinterpret_cast<const void*>(&replaced_since_loaded)));
}

// Whatever was left or planted at the update names, the start and an install
// remove it as it is: nothing a link points to outside the install folders
// changes or appears, no FIFO is waited on, and the installed names end as
// regular files of one pair.
TEST_F(UpdaterTest, WhatLiesAtTheUpdateNamesIsRemovedNeverFollowed) {
  const auto outside = folder_ / "outside";
  const auto bin = folder_ / "bin";
  const auto lib = folder_ / "lib";
  std::filesystem::create_directories(outside);
  for (const char* name : {"journal", "keldor", "libkeldor.so", "old-keldor", "old-lib"}) {
    std::ofstream(outside / name) << (std::string_view(name) == "journal" ? "commit" : name);
    std::filesystem::permissions(outside / name, std::filesystem::perms(0640));
  }
  const auto outside_before = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(outside)) {
      files[entry.path().filename().string()] =
          read_file(entry.path()) +
          std::to_string(static_cast<int>(std::filesystem::status(entry.path()).permissions()));
    }
    return files;
  }();
  const auto link = [](const std::filesystem::path& to, const std::filesystem::path& at) {
    std::filesystem::create_symlink(to, at);
  };
  const auto second_names = [&] {
    for (const auto& [name, target] : installed_) {
      std::filesystem::create_hard_link(target, target.string() + ".update-old");
    }
  };
  const std::vector<std::filesystem::path> update_names = {
      bin / "keldor.update-new",           bin / "keldor.update-old",
      lib / "libkeldor.so.update-new",     lib / "libkeldor.so.update-old",
      lib / "libkeldor.so.update-journal", lib / "libkeldor.so.update-journal.tmp",
      lib / "libkeldor.so.update-lock"};
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"links out of the folder at every update name",
       [&] {
         link(outside / "keldor", update_names[0]);
         link(outside / "old-keldor", update_names[1]);
         link(outside / "libkeldor.so", update_names[2]);
         link(outside / "old-lib", update_names[3]);
         link(outside / "journal", update_names[4]);
         link(outside / "absent-journal", update_names[5]);
         link(outside / "absent-lock", update_names[6]);
       }},
      {"a committed journal over staged links",
       [&] {
         second_names();
         std::ofstream(update_names[4]) << "commit";
         link(outside / "keldor", update_names[0]);
         link(outside / "libkeldor.so", update_names[2]);
       }},
      {"an undo over old names that are links",
       [&] {
         std::ofstream(update_names[4]) << "undo";
         link(outside / "old-keldor", update_names[1]);
         link(outside / "old-lib", update_names[3]);
       }},
      {"a FIFO at every update name",
       [&] {
         for (const auto& name : update_names) {
           ::mkfifo(name.c_str(), 0600);
         }
       }},
      {"a folder at every update name",
       [&] {
         for (const auto& name : update_names) {
           std::filesystem::create_directories(name / "inside");
           link(outside / "keldor", name / "inside" / "link");
         }
       }},
      {"a committed journal with only the library staged",
       [&] {
         second_names();
         std::ofstream(update_names[4]) << "commit";
         std::ofstream(update_names[2]) << kNewLibrary;
       }},
  };
  const auto regular = [&] {
    return std::all_of(installed_.begin(), installed_.end(), [](const auto& file) {
      return std::filesystem::symlink_status(file.second).type() ==
             std::filesystem::file_type::regular;
    });
  };
  for (const auto& [name, plant] : cases) {
    install_old_files();
    plant();
    EXPECT_EQ(in_child([&] { return finish_update_install(installed_).load_afresh ? 2 : 0; }), 0)
        << name;
    EXPECT_EQ(pair(), "old") << name;
    EXPECT_TRUE(regular()) << name;
    EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << name;

    plant();
    const int archive = new_pair_archive();
    EXPECT_EQ(in_child([&] {
                try {
                  install_update_bundle(archive, installed_);
                  return 0;
                } catch (const UpdateError&) {
                  return 1;
                }
              }),
              0)
        << name;
    ::close(archive);
    EXPECT_EQ(pair(), "new") << name;
    EXPECT_TRUE(regular()) << name;
    EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << name;
    std::map<std::string, std::string> outside_now;
    for (const auto& entry : std::filesystem::directory_iterator(outside)) {
      outside_now[entry.path().filename().string()] =
          read_file(entry.path()) +
          std::to_string(static_cast<int>(std::filesystem::status(entry.path()).permissions()));
    }
    EXPECT_EQ(outside_now, outside_before) << name;
  }
}

// The process's end asked for before each step of an install (a SIGTERM, a
// closed window): it waits for a swap under way and removes what was only
// staged, so that the pair is whole and alone without waiting for the next
// start.
TEST_F(UpdaterTest, AnEndAskedForDuringAnInstallLeavesAWholePairAndNothingElse) {
  for (int step = 1; step <= kInstallSteps; ++step) {
    install_old_files();
    const int archive = new_pair_archive();
    const int ended = in_child([&] {
      std::promise<void> reached_step;
      std::thread([&] {
        try {
          install_update_bundle(archive, installed_, numbered([&](int reached) {
                                  if (reached == step) {
                                    reached_step.set_value();
                                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                  }
                                  return 0;
                                }));
        } catch (...) {
        }
      }).detach();
      if (reached_step.get_future().wait_for(std::chrono::seconds(10)) !=
          std::future_status::ready) {
        return 2;  // the install never came to the step
      }
      stop_update_installs(installed_);
      return 0;
    });
    ::close(archive);
    ASSERT_EQ(ended, 0) << step;
    EXPECT_EQ(pair(), step > kStagingSteps ? "new" : "old") << step;
    EXPECT_THAT(names_in_folders(), ElementsAre("keldor", "libkeldor.so")) << step;
  }
}

TEST_F(UpdaterTest, AnAlteredTrustedCommentIsRefused) {
  const std::string artifact = tar({{"keldor", kNewProgram}, {"libkeldor.so", kNewLibrary}});
  std::string signature_file;
  {
    const auto decoded = keys_.sign(artifact);
    std::vector<unsigned char> text(decoded.size());
    std::size_t length = 0;
    sodium_base642bin(text.data(), text.size(), decoded.data(), decoded.size(), nullptr, &length,
                      nullptr, sodium_base64_VARIANT_ORIGINAL);
    signature_file.assign(reinterpret_cast<const char*>(text.data()), length);
  }
  const auto at = signature_file.find("timestamp:1");
  signature_file.replace(at, 11, "timestamp:2");
  const auto server = serve(artifact, signature_file);
  const auto updates = updater(server->url("/latest.json"), keys_);
  EXPECT_THROW(updates.download_and_install(*updates.check(), {}), UpdateError);
  EXPECT_TRUE(unchanged());
}

// The key as minisign prints it or as its whole file in base64 installs; any
// other text is refused before a single request, since nothing it would fetch
// could ever be verified.
TEST_F(UpdaterTest, TheKeyIsTakenInEitherFormItsHolderHasAndAMalformedOneBeforeAnyRequest) {
  const std::string line = keys_.key_line();
  const auto file_of = [](const std::string& text) { return base64(text); };
  const struct {
    const char* name;
    std::string key;
    bool valid;
  } cases[] = {
      {"key line", line, true},
      {"key file", keys_.public_key_setting(), true},
      {"key file without its last line feed",
       file_of("untrusted comment: minisign public key ABCD\n" + line), true},
      {"key line cut short", line.substr(0, line.size() - 4), false},
      {"key line of another algorithm", base64("EE" + keys_.key_id + std::string(32, 'k')), false},
      {"key file without its comment", file_of(line + "\n"), false},
      {"key file with a line more", file_of("untrusted comment: x\n" + line + "\nmore\n"), false},
      {"key file as text", "untrusted comment: x\n" + line + "\n", false},
      {"not base64", "RW" + std::string(54, '!'), false},
  };
  const std::string artifact = tar({{"keldor", kNewProgram}, {"libkeldor.so", kNewLibrary}});
  for (const auto& c : cases) {
    install_old_files();
    const auto server = serve(artifact, keys_.sign(artifact));
    const auto updates = updater(server->url("/latest.json"), c.key);
    const UpdateInfo offered{"4.1.0", "", server->url(kArtifact), keys_.sign(artifact)};
    if (c.valid) {
      EXPECT_TRUE(updates.check().has_value()) << c.name;
      EXPECT_NO_THROW(updates.download_and_install(offered, {})) << c.name;
      EXPECT_EQ(read_file(installed_["libkeldor.so"]), kNewLibrary) << c.name;
      continue;
    }
    EXPECT_FALSE(updates.check().has_value()) << c.name;
    try {
      updates.download_and_install(offered, {});
      ADD_FAILURE() << c.name << " was installed";
    } catch (const UpdateError& error) {
      EXPECT_THAT(error.what(), HasSubstr("the update public key is malformed")) << c.name;
      EXPECT_THAT(error.what(), HasSubstr("RW...")) << c.name;
      EXPECT_THAT(error.what(), HasSubstr(".pub")) << c.name;
    }
    EXPECT_EQ(server->requests(), 0) << c.name;
    EXPECT_TRUE(unchanged()) << c.name;
  }
}

TEST_F(UpdaterTest, NoEndpointNoServerOrNoNewerVersionMeansNoUpdate) {
  EXPECT_FALSE(updater("", keys_).check().has_value());
  std::string unreachable;
  {
    const LoopbackServer closed;
    unreachable = closed.url("/latest.json");
  }
  EXPECT_FALSE(updater(unreachable, keys_).check().has_value());
  for (const char* version : {"4.0.0", "4.0.0-rc.1", "3.9.9", "latest"}) {
    LoopbackServer same;
    same.put("/latest.json",
             nlohmann::json{{"version", version},
                            {"platforms", {{"linux-x86_64", {{"url", "x"}, {"signature", "y"}}}}}}
                 .dump());
    EXPECT_FALSE(updater(same.url("/latest.json"), keys_).check().has_value()) << version;
  }
  EXPECT_FALSE(updater("http://example.com/latest.json", keys_).check().has_value());
  // Asked to install what is not newer, whatever the page hands over.
  const std::string artifact = tar({{"keldor", "p"}, {"libkeldor.so", "l"}});
  EXPECT_THROW(
      updater("", keys_).download_and_install(
          {"4.0.0", "", "https://x/keldor-4.0.0-linux-x86_64.tar", keys_.sign(artifact)}, {}),
      UpdateError);
  EXPECT_TRUE(unchanged());
}

// Deadlines a test can wait for, which a loaded machine still meets with ease
// on loopback when the server does its part.
UpdateLimits quick_limits() {
  UpdateLimits limits;
  limits.connect = std::chrono::seconds(2);
  limits.check = std::chrono::seconds(1);
  limits.minimum_rate = 2048;
  limits.rate_grace = std::chrono::milliseconds(500);
  limits.download = std::chrono::seconds(2);
  limits.artifact_size = 64 * 1024;
  return limits;
}

// Loose: every server below would hold the request for 10 s or more.
constexpr auto kWellWithin = std::chrono::seconds(5);

TEST_F(UpdaterTest, ACheckEndsByItsDeadlineWhateverTheServerDoes) {
  limits_ = quick_limits();
  const std::string manifest =
      nlohmann::json{{"version", "4.1.0"},
                     {"platforms", {{"linux-x86_64", {{"url", "u"}, {"signature", "s"}}}}}}
          .dump();
  for (const auto& [name, answer] :
       {std::pair{"silent", Answer::none()},
        {"trickled", Answer::paced(manifest, 1, std::chrono::milliseconds(100))}}) {
    LoopbackServer server;
    server.put("/latest.json", answer);
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(updater(server.url("/latest.json"), keys_).check().has_value()) << name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, kWellWithin) << name;
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("it took longer than 1 s"))
        << name;
  }
}

// Every case fails before anything is installed and leaves no file behind;
// the body is never kept beyond the size limit, and a length announced past
// it is refused before a byte of the body is read.
TEST_F(UpdaterTest, ADownloadThatIsTooSlowTooLongOrTooLargeIsGivenUpOnByItsLimits) {
  limits_ = quick_limits();
  const std::string fits(limits_.artifact_size, 'a');
  const std::string oversize(4 * limits_.artifact_size, 'o');
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    Answer answer;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"silent", Answer::none(), "slower than 2 KiB/s"},
      {"trickled below the minimum rate", Answer::paced(fits, 16, milliseconds(100)),
       "slower than 2 KiB/s"},
      {"steady but past the ceiling", Answer::paced(fits, 1024, milliseconds(100)),
       "took longer than 2 s"},
      {"announced past the size limit", Answer::paced(oversize, 1024, milliseconds(300)),
       "larger than 64 KiB"},
      {"streamed past the size limit", Answer::paced(oversize, 4096, milliseconds(0), false),
       "larger than 64 KiB"},
  };
  for (const auto& c : cases) {
    const auto server = serve(c.answer, keys_.sign(c.answer.body));
    const auto updates = updater(server->url("/latest.json"), keys_);
    const auto found = updates.check();
    ASSERT_TRUE(found.has_value()) << c.name;
    std::uint64_t received = 0;
    const auto start = std::chrono::steady_clock::now();
    try {
      updates.download_and_install(*found,
                                   {{}, [&](std::uint64_t length) { received += length; }, {}});
      ADD_FAILURE() << c.name << ": installed";
    } catch (const UpdateError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, kWellWithin) << c.name;
    EXPECT_LE(received, limits_.artifact_size) << c.name;
    if (std::string_view(c.name).starts_with("announced")) {
      EXPECT_EQ(received, 0U);
      EXPECT_EQ(server->body_sent(), 0U);
    }
    EXPECT_TRUE(unchanged()) << c.name;
    EXPECT_EQ(files_in(folder_ / "bin"), 1U) << c.name;
  }
}

TEST(UpdaterUrl, PlainHttpOnlyToThisMachine) {
  for (const char* url : {"https://updates.example.com/latest.json", "http://127.0.0.1:8080/x",
                          "http://127.0.0.1/x", "http://localhost:9/x", "http://[::1]:9/x"}) {
    EXPECT_TRUE(is_allowed_update_url(url)) << url;
  }
  for (const char* url : {"http://127.0.0.1:@127.0.0.2:8080/x", "http://localhost:x@host/",
                          "http://127.0.0.1.example.com/x", "http://localhost.example.com/",
                          "http://example.com/?http://127.0.0.1/", "ftp://127.0.0.1/x",
                          "file:///etc/passwd", "127.0.0.1/x", ""}) {
    EXPECT_FALSE(is_allowed_update_url(url)) << url;
  }
}

// The host before the "@" is only a user name: curl connects to 127.0.0.2.
TEST_F(UpdaterTest, AUserNameThatLooksLikeLoopbackDoesNotAllowPlainHttp) {
  LoopbackServer elsewhere("127.0.0.2");
  const std::string artifact = tar({{"keldor", "p"}, {"libkeldor.so", "l"}});
  elsewhere.put(kArtifact, artifact);
  elsewhere.put(
      "/latest.json",
      nlohmann::json{{"version", "4.1.0"},
                     {"platforms",
                      {{"linux-x86_64",
                        {{"url", elsewhere.url(kArtifact)}, {"signature", keys_.sign(artifact)}}}}}}
          .dump());
  const std::string disguised =
      "http://127.0.0.1:@127.0.0.2:" + std::to_string(elsewhere.port()) + "/latest.json";
  EXPECT_FALSE(updater(disguised, keys_).check().has_value());
  EXPECT_EQ(elsewhere.requests(), 0);
}

class RecordedEvents final : public AppHandle {
 public:
  bool emit(std::string_view event, std::string payload) override {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::string(event) + " " + payload);
    return true;
  }
  std::vector<std::string> events() {
    const std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

// Asks without waiting for the answer.
std::future<CommandReply> ask(const PluginHandler& plugin, std::string_view operation) {
  auto answered = std::make_shared<std::promise<CommandReply>>();
  EXPECT_TRUE(plugin(operation, nlohmann::json::object(),
                     [answered](CommandReply reply) { answered->set_value(std::move(reply)); }));
  return answered->get_future();
}

CommandReply invoke(const PluginHandler& plugin, std::string_view operation) {
  return ask(plugin, operation).get();
}

TEST_F(UpdaterTest, ThePageSeesTheCheckTheProgressAndTheRefusal) {
  const std::string artifact =
      tar({{"keldor", of_build(std::string(3000, 'n'))}, {"libkeldor.so", of_build("l")}});
  for (const bool signed_by_us : {true, false}) {
    const auto server = serve(artifact, (signed_by_us ? keys_ : KeyPair()).sign(artifact));
    RecordedEvents events;
    const auto plugin = updater_plugin(
        std::make_shared<const Updater>(updater(server->url("/latest.json"), keys_)), events);
    EXPECT_EQ(invoke(plugin, "check").json, R"({"notes":"Faster solving","version":"4.1.0"})");
    const auto installed = invoke(plugin, "download_and_install");
    const auto seen = events.events();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), R"(update_progress {"data":{"contentLength":)" +
                                std::to_string(artifact.size()) + R"(},"event":"Started"})");
    if (signed_by_us) {
      EXPECT_EQ(installed.json, "null");
      EXPECT_EQ(seen.back(), R"(update_progress {"event":"Finished"})");
      EXPECT_EQ(read_file(installed_["keldor"]), of_build(std::string(3000, 'n')));
    } else {
      EXPECT_TRUE(installed.rejected);
      EXPECT_THAT(installed.json, HasSubstr("the update was refused"));
      EXPECT_NE(seen.back(), R"(update_progress {"event":"Finished"})");
    }
  }
}

// However many times the page asks while a check or a download is under way,
// the server is asked once and every asker gets that one answer.
TEST_F(UpdaterTest, AsksWhileARequestIsUnderWayJoinIt) {
  limits_ = quick_limits();
  RecordedEvents events;
  {
    LoopbackServer server;
    server.put("/latest.json", Answer::none());
    const auto plugin = updater_plugin(
        std::make_shared<const Updater>(updater(server.url("/latest.json"), keys_)), events);
    std::vector<std::future<CommandReply>> answers;
    answers.reserve(8);
    for (int i = 0; i < 8; ++i) {
      answers.push_back(ask(plugin, "check"));
    }
    for (auto& answer : answers) {
      ASSERT_EQ(answer.wait_for(kWellWithin), std::future_status::ready);
      EXPECT_EQ(answer.get().json, "null");
    }
    EXPECT_EQ(server.requests("/latest.json"), 1);
  }
  const auto trickled = Answer::paced(std::string(1000, 't'), 1, std::chrono::milliseconds(100));
  const auto server = serve(trickled, keys_.sign(trickled.body));
  const auto plugin = updater_plugin(
      std::make_shared<const Updater>(updater(server->url("/latest.json"), keys_)), events);
  ASSERT_EQ(invoke(plugin, "check").json, R"({"notes":"Faster solving","version":"4.1.0"})");
  auto first = ask(plugin, "download_and_install");
  auto second = ask(plugin, "download_and_install");
  ASSERT_EQ(first.wait_for(kWellWithin), std::future_status::ready);
  ASSERT_EQ(second.wait_for(kWellWithin), std::future_status::ready);
  const auto refusal = first.get();
  EXPECT_TRUE(refusal.rejected);
  EXPECT_THAT(refusal.json, HasSubstr("slower than"));
  EXPECT_EQ(second.get().json, refusal.json);
  EXPECT_EQ(server->requests(kArtifact), 1);
}

}  // namespace
}  // namespace keldor
