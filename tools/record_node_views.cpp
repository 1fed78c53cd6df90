// Records the node views the page is shown, straight from the engine and the
// bridge, as fixtures for the page's tests, screenshots and benchmark:
//
//   record_node_views SPOT.json OUT_DIR TARGET SECONDS PATH...
//
// SPOT.json holds a spot's starting parameters in host units (the form of
// bench/spots). The tree is built and trained until its exploitability
// falls to TARGET percent of the pot or SECONDS pass. OUT_DIR receives
// params.json (the spot as trained) and, for each PATH (steps joined by "-",
// "root" for the empty path), path-<steps>.json: the exact answer of
// "get_hands_from_node" along it.

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "process_cells.h"
#include "solver_commands.h"
#include "testing/bridge_host.h"

namespace {

using nlohmann::json;

// Waits for the run's finish and shows its progress on the way.
class ProgressApp : public keldor::AppHandle {
 public:
  bool emit(std::string_view event, std::string payload_json) override {
    {
      const std::lock_guard lock(mutex_);
      if (event == "solver_exited" && payload_json == "true") {
        exited_ = true;
      }
    }
    std::cerr << event << ' ' << payload_json << '\n';
    changed_.notify_all();
    return true;
  }

  bool wait_for_exit(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return exited_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool exited_ = false;
};

class PrintedCrashMessages : public keldor::CrashMessages {
 public:
  void capture_message(std::string_view text) override {
    std::cerr << "crash message: " << text << '\n';
  }
};

class InlinePool : public keldor::BlockingPool {
 public:
  void spawn(std::function<void()> work) override { work(); }
};

ProgressApp app;
PrintedCrashMessages crash_messages;
InlinePool pool;

keldor::CommandReply call(void (*command)(const json&, const keldor::Reply&),
                          const json& args = json::object()) {
  keldor::CommandReply answer{true, "no reply"};
  command(args, [&](keldor::CommandReply reply) { answer = std::move(reply); });
  return answer;
}

void set_up() {
  if (!keldor::set_up_bridge_host(app, crash_messages, pool)) {
    throw std::runtime_error("hand tables could not be generated");
  }
}

json path_of(const std::string& text) {
  json path = json::array();
  if (text == "root") {
    return path;
  }
  std::stringstream steps(text);
  for (std::string step; std::getline(steps, step, '-');) {
    path.push_back(std::stoull(step));
  }
  return path;
}

void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

int record(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: record_node_views SPOT.json OUT_DIR TARGET SECONDS PATH...\n";
    return 2;
  }
  json spot = json::parse(std::ifstream(argv[1]));
  spot["targetExploitability"] = std::stod(argv[3]);
  const std::chrono::seconds limit(std::stoll(argv[4]));
  const std::filesystem::path out_dir(argv[2]);
  std::filesystem::create_directories(out_dir);

  set_up();
  const keldor::CommandReply size = call(keldor::build_post_flop_tree, {{"payload", spot}});
  if (size.rejected || size.json == "0") {
    std::cerr << "the tree could not be built: " << size.json << '\n';
    return 1;
  }
  std::cerr << "tree bytes " << size.json << '\n';
  call(keldor::solve_post_flop);
  if (!app.wait_for_exit(limit)) {
    call(keldor::stop_post_flop);
    app.wait_for_exit(std::chrono::minutes(10));
  }

  write(out_dir / "params.json", spot.dump());
  for (int i = 5; i < argc; ++i) {
    const keldor::CommandReply views =
        call(keldor::get_hands_from_node, {{"actions", path_of(argv[i])}});
    if (views.rejected) {
      std::cerr << "path " << argv[i] << ": " << views.json << '\n';
      return 1;
    }
    const std::string name =
        std::string(argv[i]) == "root" ? "path" : "path-" + std::string(argv[i]);
    write(out_dir / (name + ".json"), views.json);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return record(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "record_node_views: " << e.what() << '\n';
    return 1;
  }
}
