// The updater against a loopback HTTP server and a key pair made here: a
// signed artifact is installed over a copy of a program, anything else is
// refused before a byte of the program changes.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "updater.h"
#include "updater_plugin.h"
#include "worker_pool.h"

namespace keldor {
namespace {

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

  std::string public_key_setting() const {
    return base64("untrusted comment: minisign public key\n" +
                  base64("Ed" + key_id + bytes_of(public_key, sizeof(public_key))) + "\n");
  }

  std::string sign(std::string_view data,
                   std::string_view trusted_comment = "timestamp:1 file:keldor") const {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof(hash), reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, hash, sizeof(hash), secret_key);
    std::string covered = bytes_of(signature, sizeof(signature)) + std::string(trusted_comment);
    unsigned char global[crypto_sign_BYTES];
    crypto_sign_detached(global, nullptr, reinterpret_cast<const unsigned char*>(covered.data()),
                         covered.size(), secret_key);
    return base64("untrusted comment: signature from minisign secret key\n" +
                  base64("ED" + key_id + bytes_of(signature, sizeof(signature))) +
                  "\ntrusted comment: " + std::string(trusted_comment) + "\n" +
                  base64(bytes_of(global, sizeof(global))) + "\n");
  }
};

// Answers GET requests from a path → body table on 127.0.0.1.
class LoopbackServer {
 public:
  LoopbackServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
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

  void put(const std::string& path, std::string body) {
    const std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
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
      std::istringstream line(request);
      std::string method;
      std::string path;
      line >> method >> path;
      std::string body;
      bool found = false;
      {
        const std::lock_guard lock(mutex_);
        const auto file = files_.find(path);
        found = file != files_.end();
        body = found ? file->second : "";
      }
      const std::string head = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                               "\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\n\r\n";
      const std::string answer = method == "HEAD" ? head : head + body;
      ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  int fd_ = -1;
  unsigned short port_ = 0;
  std::thread thread_;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    folder_ =
        std::filesystem::temp_directory_path() / ("keldor-update-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    program_ = folder_ / "keldor";
    std::ofstream(program_, std::ios::binary) << kOldProgram;
    std::filesystem::permissions(program_, std::filesystem::perms(0755));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The manifest names `served` as the artifact and `signature` as its signature.
  std::unique_ptr<LoopbackServer> serve(const std::string& served, const std::string& signature) {
    auto server = std::make_unique<LoopbackServer>();
    server->put("/keldor-4.1.0", served);
    const nlohmann::json manifest{
        {"version", "4.1.0"},
        {"notes", "Faster solving"},
        {"platforms",
         {{"linux-x86_64", {{"url", server->url("/keldor-4.1.0")}, {"signature", signature}}}}}};
    server->put("/latest.json", manifest.dump());
    return server;
  }

  Updater updater(const std::string& endpoint, const KeyPair& keys) const {
    return Updater({endpoint, keys.public_key_setting(), "4.0.0", program_});
  }

  static constexpr std::string_view kOldProgram = "old program";
  std::filesystem::path folder_;
  std::filesystem::path program_;
  KeyPair keys_;
};

TEST_F(UpdaterTest, ASignedUpdateReplacesTheProgram) {
  const std::string artifact(100000, 'k');
  const auto server = serve(artifact, keys_.sign(artifact));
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
  EXPECT_EQ(read_file(program_), artifact);
  EXPECT_EQ(announced, artifact.size());
  EXPECT_EQ(received, artifact.size());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(std::filesystem::status(program_).permissions(), std::filesystem::perms(0755));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(UpdaterTest, AnythingNotSignedByOurKeyIsRefused) {
  const std::string artifact = "new program";
  const KeyPair stranger;
  struct Case {
    const char* name;
    std::string served;
    std::string signature;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"tampered artifact", artifact + "!", keys_.sign(artifact), "does not match"},
      {"signed with another key", artifact, stranger.sign(artifact), "another key"},
      {"signature not base64", artifact, "%%%", "malformed"},
  };
  for (const auto& c : cases) {
    const auto server = serve(c.served, c.signature);
    const auto updates = updater(server->url("/latest.json"), keys_);
    const auto found = updates.check();
    ASSERT_TRUE(found.has_value()) << c.name;
    try {
      updates.download_and_install(*found, {});
      ADD_FAILURE() << c.name << ": installed";
    } catch (const UpdateError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.name;
    }
    EXPECT_EQ(read_file(program_), kOldProgram) << c.name;
  }
}

TEST_F(UpdaterTest, AnAlteredTrustedCommentIsRefused) {
  const std::string artifact = "new program";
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
  EXPECT_EQ(read_file(program_), kOldProgram);
}

TEST_F(UpdaterTest, NoEndpointNoServerOrNoNewerVersionMeansNoUpdate) {
  EXPECT_FALSE(updater("", keys_).check().has_value());
  std::string unreachable;
  {
    const LoopbackServer closed;
    unreachable = closed.url("/latest.json");
  }
  EXPECT_FALSE(updater(unreachable, keys_).check().has_value());
  LoopbackServer same;
  same.put("/latest.json",
           R"({"version":"4.0.0","platforms":{"linux-x86_64":{"url":"x","signature":"y"}}})");
  EXPECT_FALSE(updater(same.url("/latest.json"), keys_).check().has_value());
  EXPECT_FALSE(updater("http://example.com/latest.json", keys_).check().has_value());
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

CommandReply invoke(const PluginHandler& plugin, std::string_view operation) {
  std::promise<CommandReply> answered;
  EXPECT_TRUE(plugin(operation, nlohmann::json::object(),
                     [&answered](CommandReply reply) { answered.set_value(std::move(reply)); }));
  return answered.get_future().get();
}

TEST_F(UpdaterTest, ThePageSeesTheCheckTheProgressAndTheRefusal) {
  const std::string artifact(5000, 'n');
  for (const bool signed_by_us : {true, false}) {
    const auto server = serve(artifact, (signed_by_us ? keys_ : KeyPair()).sign(artifact));
    RecordedEvents events;
    WorkerPool pool(1);
    const auto plugin = updater_plugin(
        std::make_shared<const Updater>(updater(server->url("/latest.json"), keys_)), events, pool);
    EXPECT_EQ(invoke(plugin, "check").json, R"({"notes":"Faster solving","version":"4.1.0"})");
    const auto installed = invoke(plugin, "download_and_install");
    const auto seen = events.events();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), R"(update_progress {"data":{"contentLength":5000},"event":"Started"})");
    if (signed_by_us) {
      EXPECT_EQ(installed.json, "null");
      EXPECT_EQ(seen.back(), R"(update_progress {"event":"Finished"})");
      EXPECT_EQ(read_file(program_), artifact);
    } else {
      EXPECT_TRUE(installed.rejected);
      EXPECT_THAT(installed.json, HasSubstr("the update was refused"));
      EXPECT_NE(seen.back(), R"(update_progress {"event":"Finished"})");
    }
  }
}

}  // namespace
}  // namespace keldor
