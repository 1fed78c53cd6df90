// Every invocation as the page sends it, through the same router the window
// uses, without a window: names, arguments, errors and the platform services
// that need no GUI.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "command_router.h"
#include "host_commands.h"
#include "message_dialog.h"
#include "nosleep.h"
#include "process_cells.h"
#include "process_control.h"
#include "setup.h"
#include "system_memory.h"
#include "updater_plugin.h"
#include "worker_pool.h"

namespace keldor {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class NoEvents final : public AppHandle {
 public:
  bool emit(std::string_view /*event*/, std::string /*payload*/) override { return true; }
};
class NoMessages final : public CrashMessages {
 public:
  void capture_message(std::string_view /*text*/) override {}
};

// Set-up runs once per process, as in the program.
class HostEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setup({&events_, &messages_, &pool_, [] { return std::string(); }});
    router.add_plugin("nosleep", nosleep_plugin_init());
    router.add_plugin("os", os_plugin());
  }
  static inline CommandRouter router;

 private:
  NoEvents events_;
  NoMessages messages_;
  WorkerPool pool_{2};
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

// Invokes without waiting for the one answer; a second answer fails the test.
std::future<CommandReply> ask(std::string_view name, const json& args) {
  auto answered = std::make_shared<std::promise<CommandReply>>();
  auto count = std::make_shared<std::atomic<int>>(0);
  HostEnvironment::router.invoke(name, args, [answered, count](CommandReply reply) {
    EXPECT_EQ(count->fetch_add(1), 0) << "answered twice";
    answered->set_value(std::move(reply));
  });
  return answered->get_future();
}

// Invokes and waits for the one answer.
CommandReply invoke(std::string_view name, const json& args) {
  auto future = ask(name, args);
  EXPECT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready)
      << "never answered";
  return future.get();
}

std::string error_text(const CommandReply& reply) {
  EXPECT_TRUE(reply.rejected) << reply.json;
  return json::parse(reply.json).get<std::string>();
}

TEST(HostCommands, EveryCommandNameIsRouted) {
  const std::vector<std::pair<std::string, json>> invocations = {
      {"stop_post_flop", json::object()},
      {"solve_post_flop", json::object()},
      {"range_to_string", {{"range", {0}}}},
      {"get_solver_exited", json::object()},
      {"get_exploitability", json::object()},
      {"get_hands_from_node", {{"actions", json::array()}}},
      {"get_starting_params", json::object()},
      {"build_post_flop_tree", {{"payload", json::object()}}},
      {"get_solver_exit_flag", json::object()},
      {"look_up_table_generated", json::object()},
      {"get_initial_solver_data", json::object()},
      {"get_total_system_memory", json::object()},
      {"cancel_tree_size_estimation", json::object()},
      {"estimate_post_flop_tree_size", {{"payload", json::object()}}},
  };
  for (const auto& [name, args] : invocations) {
    const auto reply = invoke(name, args);
    EXPECT_FALSE(reply.rejected && error_text(reply).starts_with("unknown command")) << name;
  }
}

TEST(HostCommands, NamesMatchExactly) {
  for (const std::string name :
       {"stop_post_flo", "Stop_post_flop", "stop_post_flopp", "get_total_system_memor",
        "get_total_system_Memory", "", "range_to_string ", "plugin"}) {
    EXPECT_EQ(error_text(invoke(name, json::object())), "unknown command `" + name + "`");
  }
}

TEST(HostCommands, HostCommandsAnswerTheirValues) {
  EXPECT_EQ(invoke("get_initial_solver_data", json::object()).json, "false");
  EXPECT_EQ(invoke("look_up_table_generated", {{"ignored", 1}}).json, "false");
  const auto memory = json::parse(invoke("get_total_system_memory", json::object()).json);
  ASSERT_TRUE(memory.is_number_unsigned());
  EXPECT_EQ(memory.get<std::uint64_t>(), total_physical_memory());
  EXPECT_EQ(invoke("range_to_string", {{"range", {0, 1, 2}}}).json, R"("QQ-AA")");
  EXPECT_EQ(invoke("range_to_string", {{"range", json::array()}}).json, R"("")");
}

TEST(HostCommands, MalformedArgumentsAreRejectedBeforeTheBodyRuns) {
  const std::string prefix = "invalid args `range` for command `range_to_string`: ";
  // A value past the last hand class used to end the process inside the engine.
  for (const json& args : {json::object(), json{{"range", {169}}}, json{{"range", {0, 255}}},
                           json{{"range", {256}}}, json{{"range", "x"}}, json{{"range", {-1}}},
                           json{{"range", {1.5}}}, json{{"range", {{1}}}}}) {
    EXPECT_THAT(error_text(invoke("range_to_string", args)), StartsWith(prefix)) << args;
  }
}

TEST(HostCommands, PlatformServicesNeedAGrant) {
  EXPECT_EQ(error_text(invoke("plugin:window|destroy", json::object())),
            "command `plugin:window|destroy` not allowed");
  EXPECT_EQ(error_text(invoke("plugin:shell|execute", json::object())),
            "command `plugin:shell|execute` not allowed");
  EXPECT_EQ(error_text(invoke("plugin:nosleep", json::object())),
            "command `plugin:nosleep` not allowed");
  EXPECT_EQ(invoke("plugin:os|platform", json::object()).json, R"("linux")");
}

// The dialogs shown, as "title|message|label=answer,...|dismissed", and the
// answer of a press on the button at `press`.
struct DialogCase {
  json args;
  std::string shown;
  std::size_t press;
  std::string answer;
};

TEST(HostCommands, MessageDialogsShowTheButtonsInThePagesLanguage) {
  const std::vector<DialogCase> cases = {
      {{{"message", "Baum konnte nicht gebaut werden."},
        {"title", "Fehler"},
        {"kind", "info"},
        {"buttons", "YesNo"},
        {"yesLabel", "Ja"},
        {"noLabel", "Nein"}},
       "Fehler|Baum konnte nicht gebaut werden.|Nein=No,Ja=Yes|No",
       1,
       R"("Yes")"},
      {{{"message", "تعذّر بناء الشجرة."}, {"buttons", "Ok"}, {"okLabel", "حسنًا"}},
       "Keldor|تعذّر بناء الشجرة.|حسنًا=Ok|Ok",
       0,
       R"("Ok")"},
      // A page that names no label gets the toolkit's own (an empty label here).
      {{{"message", "m"}, {"title", "t"}, {"buttons", "YesNo"}}, "t|m|=No,=Yes|No", 0, R"("No")"},
      {{{"message", "m"}, {"okLabel", 7}}, "Keldor|m|=Ok|Ok", 0, R"("Ok")"},
  };
  for (const auto& [args, shown, press_at, expected] : cases) {
    const std::size_t press = press_at;
    std::string seen;
    CommandRouter router;
    router.add_plugin(
        "dialog", dialog_plugin([&seen, press](const MessageDialog& dialog, const Reply& reply) {
          seen = dialog.title + "|" + dialog.message + "|";
          for (const auto& button : dialog.buttons) {
            seen += button.label + "=" + std::string(button.answer) +
                    (&button == &dialog.buttons.back() ? "" : ",");
          }
          seen += "|" + std::string(dialog.dismissed);
          reply(answer(std::string(dialog.buttons.at(press).answer)));
        }));
    std::string replied;
    router.invoke("plugin:dialog|message", args,
                  [&replied](const CommandReply& reply) { replied = reply.json; });
    EXPECT_EQ(seen, shown) << args;
    EXPECT_EQ(replied, expected) << args;
  }
}

TEST(HostCommands, KeepAwakeTakesOnlyANullPayload) {
  EXPECT_EQ(invoke("plugin:nosleep|stop", json::object()).json, "null");
  EXPECT_EQ(invoke("plugin:nosleep|start", {{"payload", nullptr}}).json, "null");
  EXPECT_EQ(invoke("plugin:nosleep|start", json::object()).json, "null");
  EXPECT_EQ(invoke("plugin:nosleep|stop", {{"payload", nullptr}}).json, "null");
  EXPECT_EQ(error_text(invoke("plugin:nosleep|start", {{"payload", 1}})),
            "invalid args `payload` for command `plugin:nosleep|start`: expected null");
}

// Answers of "start" and "stop" as "OPERATION JSON", in the order they came.
class KeepAwakeCalls {
 public:
  explicit KeepAwakeCalls(const PluginHandler& plugin) : plugin_(plugin) {}
  void call(const std::string& operation) {
    EXPECT_TRUE(plugin_(operation, json::object(), [this, operation](const CommandReply& reply) {
      const std::lock_guard lock(mutex_);
      answers_.push_back(operation + " " + reply.json);
      answered_.notify_all();
    }));
  }
  std::vector<std::string> answers(std::size_t count) {
    std::unique_lock lock(mutex_);
    answered_.wait_for(lock, std::chrono::seconds(30), [&] { return answers_.size() >= count; });
    return answers_;
  }

 private:
  const PluginHandler& plugin_;
  std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<std::string> answers_;
};

TEST(HostCommands, KeepAwakeAsksTheSystemOffTheCallersThreadInOrder) {
  std::promise<void> system_answers;
  const auto answered = system_answers.get_future().share();
  std::atomic<int> inhibits = 0;
  const auto plugin = nosleep_plugin([&](std::string& /*reason*/) {
    answered.wait();
    ++inhibits;
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  });
  KeepAwakeCalls calls(plugin);
  for (const char* operation : {"start", "start", "stop", "start", "stop"}) {
    calls.call(operation);
  }
  // Every call came back to the caller while the system had not answered yet.
  EXPECT_TRUE(calls.answers(0).empty());
  system_answers.set_value();
  EXPECT_EQ(calls.answers(5), (std::vector<std::string>{"start null", "start null", "stop null",
                                                        "start null", "stop null"}));
  EXPECT_EQ(inhibits, 2);
}

TEST(HostCommands, KeepAwakeWithoutAnInhibitServiceSaysSoOnceAndDoesNotRetryEachStart) {
  std::atomic<int> attempts = 0;
  const auto plugin = nosleep_plugin([&](std::string& reason) {
    ++attempts;
    reason = "no system bus";
    return -1;
  });
  KeepAwakeCalls calls(plugin);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 10; ++i) {
    calls.call(i % 3 == 2 ? "stop" : "start");
  }
  EXPECT_EQ(calls.answers(10).size(), 10U);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Keep-awake: no inhibit service (no system bus); the machine may sleep while "
            "solving.\n");
  EXPECT_EQ(attempts, 1);
}

// Update checks wait on the network off the workers that run the solver's
// commands: while every check hangs on a server that never answers, a command
// on those workers is answered at once.
TEST(HostCommands, ACommandOnTheSolversWorkersIsAnsweredWhileUpdateChecksHang) {
  // Takes connections and never answers: the kernel completes them, nobody
  // accepts; closing it resets them.
  const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ASSERT_EQ(::listen(silent, 16), 0);
  UpdateLimits limits;
  limits.check = std::chrono::seconds(60);
  static NoEvents events;
  HostEnvironment::router.add_plugin(
      "updater",
      updater_plugin(std::make_shared<const Updater>(UpdaterSettings{
                         "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/latest",
                         // Any well-formed key: without one a check asks nothing.
                         "RWRH57s1+mj/zRv9vKw962ColyQf9g7ZjnrbH45rxd+JWfDbPlUnedxZ",
                         "4.0.0",
                         {},
                         {},
                         limits}),
                     events));
  std::vector<std::future<CommandReply>> checks;
  checks.reserve(4);
  for (int i = 0; i < 4; ++i) {
    checks.push_back(ask("plugin:updater|check", json::object()));
  }
  auto command = ask("get_hands_from_node", {{"actions", json::array()}});
  EXPECT_EQ(command.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  ::close(silent);
  for (auto& check : checks) {
    ASSERT_EQ(check.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(check.get().json, "null");
  }
  command.wait();
}

// Last: it starts the one generation of the process.
TEST(HostCommands, HandTablesAreGeneratedOnce) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(invoke("generate_hand_look_up_table", json::object()).json, "null");
  EXPECT_EQ(invoke("generate_hand_look_up_table", json::object()).json, "null");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (invoke("look_up_table_generated", json::object()).json != "true" &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(invoke("look_up_table_generated", json::object()).json, "true");
  EXPECT_THAT(output, HasSubstr("Generating Look Up Table...\nGenerating Look Up Table...\n"
                                "Look Up Table Already Built... Continuing Anyway...\n"));
  EXPECT_THAT(output, HasSubstr("Look Up Table Built!\n"));
  EXPECT_FALSE(LOOK_UP_TABLE_GENERATING.load());
}

// Waits (at most two minutes) until the engine reports training as exited.
bool training_exited() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (invoke("get_solver_exited", json::object()).json != "true") {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The first `count` paths of the tree, breadth first from the root, and the
// answer of each asked alone.
std::vector<std::pair<json, std::string>> paths_answered_alone(std::size_t count) {
  std::vector<std::pair<json, std::string>> answered;
  std::vector<json> pending = {json::array()};
  for (std::size_t next = 0; next < pending.size() && answered.size() < count; ++next) {
    const CommandReply reply = invoke("get_hands_from_node", {{"actions", pending[next]}});
    EXPECT_FALSE(reply.rejected) << reply.json;
    const json views = json::parse(reply.json);
    EXPECT_EQ(views.size(), pending[next].size() + 1) << pending[next];
    if (!views.back().contains("playerAction")) {
      continue;
    }
    answered.emplace_back(pending[next], reply.json);
    for (std::size_t a = 0; a < views.back()["playerAction"]["actions"].size(); ++a) {
      json child = pending[next];
      child.push_back(a);
      pending.push_back(std::move(child));
    }
  }
  return answered;
}

// Node queries sent side by side, as a page's channel allows, answer each node
// as the same query asked alone: none is turned away into an empty node that
// reads as a real one.
TEST(HostCommands, NodeQueriesSentSideBySideAnswerAsAskedAlone) {
  ASSERT_EQ(invoke("look_up_table_generated", json::object()).json, "true");
  ASSERT_NE(
      invoke("build_post_flop_tree", {{"payload", json::parse(std::ifstream(KELDOR_RIVER_SPOT))}})
          .json,
      "0");
  invoke("solve_post_flop", json::object());
  ASSERT_TRUE(training_exited());
  constexpr std::size_t SIDE_BY_SIDE = 16;
  const auto alone = paths_answered_alone(SIDE_BY_SIDE);
  ASSERT_EQ(alone.size(), SIDE_BY_SIDE);
  std::size_t differing = 0;
  for (int round = 0; round < 8; ++round) {
    std::vector<std::future<CommandReply>> asked;
    asked.reserve(SIDE_BY_SIDE);
    for (const auto& [path, answer] : alone) {
      asked.push_back(ask("get_hands_from_node", {{"actions", path}}));
    }
    for (std::size_t i = 0; i < SIDE_BY_SIDE; ++i) {
      ASSERT_EQ(asked[i].wait_for(std::chrono::seconds(60)), std::future_status::ready)
          << "round " << round << ": " << alone[i].first << " never answered";
      const CommandReply reply = asked[i].get();
      if ((reply.rejected || reply.json != alone[i].second) && ++differing <= 3) {
        ADD_FAILURE() << "round " << round << ": " << alone[i].first << " answered "
                      << reply.json.size() << " characters, alone " << alone[i].second.size();
      }
    }
  }
  EXPECT_EQ(differing, 0U);
}

// After the tables: a built tree shows in the first registry entry, and the
// program's orderly end meets a solver that trains until stopped. Once the wait returns the
// engine's training thread has exited, so nothing of it can run into the process's end.
TEST(HostCommands, TheOrderlyEndStopsTrainingAndWaitsForIt) {
  ASSERT_EQ(invoke("look_up_table_generated", json::object()).json, "true");
  auto spot = json::parse(std::ifstream(KELDOR_RIVER_SPOT));
  spot["targetExploitability"] = 0.0;
  ASSERT_NE(invoke("build_post_flop_tree", {{"payload", spot}}).json, "0");
  EXPECT_EQ(invoke("get_initial_solver_data", json::object()).json, "true");
  invoke("solve_post_flop", json::object());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(invoke("get_solver_exited", json::object()).json, "false");
  stop_training_and_wait();
  EXPECT_EQ(invoke("get_solver_exited", json::object()).json, "true");
}

// A restart that cannot start the program it names says why, on standard
// error and through the dialog it is given, and ends with 1: a file that may
// not be run, and one that is no program.
TEST(Restart, ARestartThatCannotStartTheProgramSaysWhyInBothPlaces) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("keldor-restart-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::vector<std::pair<std::string, std::filesystem::perms>> cases = {
      {"Permission denied", std::filesystem::perms(0644)},
      {"Exec format error", std::filesystem::perms(0755)}};
  for (const auto& [reason, mode] : cases) {
    const auto program = folder / "keldor";
    std::ofstream(program, std::ios::trunc) << "not a program";
    std::filesystem::permissions(program, mode);
    std::array<int, 2> said{};
    std::array<int, 2> shown{};
    ASSERT_EQ(::pipe2(said.data(), O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(shown.data(), O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(said[1], STDERR_FILENO);
      restart_process(program, {program.string()}, [&shown](const std::string& text) {
        const std::string line = text + "\n";
        (void)!::write(shown[1], line.data(), line.size());
      });
    }
    ::close(said[1]);
    ::close(shown[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto read_all = [](int fd) {
      std::string text;
      std::array<char, 512> chunk{};
      for (ssize_t length = 0; (length = ::read(fd, chunk.data(), chunk.size())) > 0;) {
        text.append(chunk.data(), static_cast<std::size_t>(length));
      }
      ::close(fd);
      return text;
    };
    const std::string expected =
        "Restart failed: cannot start " + program.string() + ": " + reason + "\n";
    EXPECT_EQ(read_all(said[0]), expected) << reason;
    EXPECT_EQ(read_all(shown[0]), expected) << reason;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << reason;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace keldor
