#include "application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app_config.h"
#include "command_router.h"
#include "engine_identity.h"
#include "installed_program.h"
#include "keldor_engine.h"
#include "main_thread.h"
#include "nosleep.h"
#include "opener.h"
#include "preferred_languages.h"
#include "process_control.h"
#include "setup.h"
#include "single_instance.h"
#include "software_gl.h"
#include "update_swap.h"
#include "updater_plugin.h"
#include "url_scheme_registration.h"
#include "webview_window.h"
#include "window_plugin.h"
#include "worker_pool.h"

namespace keldor {

namespace {

// Events reach the page on the main thread, in the order they were sent.
class WindowEvents final : public AppHandle {
 public:
  void attach(WebViewWindow* window) { window_ = window; }
  bool emit(std::string_view event, std::string payload_json) override {
    post_to_main_thread([this, event = std::string(event), payload = std::move(payload_json)] {
      window_->emit(event, payload);
    });
    return true;
  }

 private:
  WebViewWindow* window_ = nullptr;
};

struct LaunchOptions {
  bool automation = false;
  std::vector<std::string> arguments;  // as a second launch hands them over
};

LaunchOptions read_launch(int argc, char** argv) {
  LaunchOptions launch;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    launch.automation = launch.automation || argument == "--automation";
    launch.arguments.emplace_back(argument);
  }
  return launch;
}

// Where the program is installed, even when an install has replaced the file
// this process runs.
std::filesystem::path program_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : installed_program(path);
}

// The file of the pair this process loaded (program or engine) that an
// install has since replaced under its name, as a copy started between the
// install's renames finds though the lock is free and nothing is left to
// settle; empty when neither was.
std::filesystem::path replaced_since_start(const std::filesystem::path& program) {
  if (replaced_since_loaded(reinterpret_cast<const void*>(&program_path))) {
    return program;
  }
  if (replaced_since_loaded(reinterpret_cast<const void*>(&engine_xoroshiro128_plus_new))) {
    return loaded_engine();
  }
  return {};
}

// Set for the one re-execution a start may make to load the installed pair
// afresh, and taken off at once, so no later start inherits it.
constexpr const char* kRestartedMark = "KELDOR_RESTARTED_AT_START";

bool take_restart_mark() {
  const bool restarted = std::getenv(kRestartedMark) != nullptr;  // NOLINT(concurrency-mt-unsafe)
  ::unsetenv(kRestartedMark);  // NOLINT(concurrency-mt-unsafe): no other thread yet
  return restarted;
}

struct WebsiteDataFolders {
  std::string data;
  std::string cache;
};

// The page's storage under the user's data folder and WebKit's caches under
// the user's cache folder, made if missing; both empty, after one line, when
// either cannot be used: the program then keeps no such data at all rather
// than write anywhere else.
WebsiteDataFolders website_data_folders() {
  WebsiteDataFolders folders;
  for (const auto& [base, folder] : {std::pair{g_get_user_data_dir(), &folders.data},
                                     {g_get_user_cache_dir(), &folders.cache}}) {
    const auto path = std::filesystem::path(base) / "keldor";
    const char* reason = "not an absolute path";
    if (path.is_absolute()) {
      if (g_mkdir_with_parents(path.c_str(), 0700) == 0 && ::access(path.c_str(), W_OK) == 0) {
        *folder = path.string();
        continue;
      }
      reason = g_strerror(errno);
    }
    std::fprintf(stderr, "Keldor cannot use %s (%s); the page's settings will not be kept.\n",
                 path.c_str(), reason);
    return {};
  }
  return folders;
}

std::string current_directory() {
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

// Said before the window opens, when the program will not start.
void show_start_refusal(const std::string& text) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_CLOSE, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Keldor");
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

// Shows why the program does not go on in a dialog, when a display is reached:
// a start may not have reached the toolkit yet.
void tell_start_failure(const std::string& text) {
  if (gtk_init_check(nullptr, nullptr) != FALSE) {
    show_start_refusal(text);
  }
}

// Ends a start that must not go on, with its reason on standard error (unless
// already said there) and in a dialog where a display is reached.
[[noreturn]] void refuse_start(const std::string& text, bool said, SingleInstance* lead) {
  if (!said) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
  // A launch meanwhile then makes its own checks and says why it does not
  // start, rather than hand over to a copy that never opens its window.
  if (lead != nullptr) {
    lead->release();
  }
  tell_start_failure(text);
  exit_process(1);
}

// The one re-execution of a start; a start that was one already refuses.
[[noreturn]] void restart_at_start(const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments, bool restarted,
                                   const std::string& why, SingleInstance* lead) {
  if (restarted) {
    refuse_start("Keldor does not start: " + why +
                     " again after it restarted to load the installed files afresh; start "
                     "Keldor again",
                 false, lead);
  }
  ::setenv(kRestartedMark, "1", 1);  // NOLINT(concurrency-mt-unsafe): replaced at once
  restart_process(program, arguments, tell_start_failure);
}

// Settles an install under way or cut off, or refuses the start when it
// cannot. Answers what changed under this process (the install's files, or the
// one replaced since it was loaded), which the start must load afresh; nothing
// when the pair it loaded is the installed one.
std::optional<std::string> settle_installed_pair(const InstalledFiles& installed,
                                                 SingleInstance* lead) {
  const StartCheck start = finish_update_install(installed);
  if (!start.unsettled.empty()) {
    refuse_start(start.unsettled, true, lead);
  }
  const std::filesystem::path replaced = replaced_since_start(installed.at("keldor"));
  if (!start.load_afresh && replaced.empty()) {
    return std::nullopt;
  }
  return (replaced.empty()
              ? installed.at("keldor").string() + " and " + installed.at("libkeldor.so").string()
              : replaced.string()) +
         " changed";
}

void on_second_instance(WebViewWindow& window, AppHandle& events,
                        const std::vector<std::string>& arguments) {
  window.bring_to_front();
  if (!events.emit("deep-link", nlohmann::json(arguments).dump())) {
    panic("Failure to emit");
  }
}

std::size_t pool_size() {
  return std::max(2U, std::thread::hardware_concurrency());
}

}  // namespace

void run(int argc, char** argv, CrashMessages& crash_messages) {
  const LaunchOptions launch = read_launch(argc, argv);
  const bool restarted = take_restart_mark();
  const std::filesystem::path program = program_path();
  const InstalledFiles installed = installed_files(program);
  // Before any other engine call and before a launch is handed over: a
  // program never runs over an engine of another build. An install under way
  // or cut off may be why, so the installed pair is settled and started
  // afresh, once.
  if (const std::string mismatch = engine_mismatch(loaded_engine()); !mismatch.empty()) {
    if (const auto changed = settle_installed_pair(installed, nullptr); changed && !restarted) {
      restart_at_start(program, launch.arguments, restarted, *changed, nullptr);
    }
    refuse_start(mismatch, false, nullptr);
  }
  paint_on_cpu_where_gl_is_software();
  if (gtk_init_check(&argc, &argv) == FALSE) {
    std::fputs(
        "Keldor needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY reaches one.\n",
        stderr);
    ::_exit(1);
  }
  g_set_prgname("keldor");

  auto* lead = new SingleInstance(std::filesystem::path(g_get_user_runtime_dir()) /
                                      (std::string(config::kIdentifier) + ".sock"),
                                  std::string(config::kIdentifier));
  WebViewWindow* window = nullptr;
  auto* events = new WindowEvents();  // lives as long as the process
  SingleInstance::Handler second_launch = [&window, events](auto arguments, auto) {
    post_to_main_thread([&window, events, arguments = std::move(arguments)] {
      if (window != nullptr) {
        on_second_instance(*window, *events, arguments);
      }
    });
  };
  if (launch.automation) {
    // A WebDriver session's copy never hands over to a window the user has
    // open, but while no other copy runs it is the one later launches reach.
    lead->lead(std::move(second_launch));
  } else if (const Launch outcome =
                 lead->acquire(launch.arguments, current_directory(), std::move(second_launch));
             outcome != Launch::first) {
    if (outcome != Launch::handed_over) {
      std::fprintf(stderr, "%s\n", std::string(launch_line(outcome)).c_str());
    }
    ::_exit(outcome == Launch::handed_over ? 0 : 1);
  }
  // A swap under way ends before the lead is given up: a copy started then
  // must not find it half-done.
  at_orderly_exit([installed] { stop_update_installs(installed); });
  at_orderly_exit([lead] { lead->release(); });
  // The engine this process loaded may not match the program when an install
  // ran or was settled meanwhile, so a changed pair is started afresh before
  // the engine is used; one that may be mixed is never used.
  if (const auto changed = settle_installed_pair(installed, lead)) {
    restart_at_start(program, launch.arguments, restarted, *changed, lead);
  }

  auto* pool = new WorkerPool(pool_size());
  auto* router = new CommandRouter();
  const auto [data_directory, cache_directory] = website_data_folders();
  window =
      new WebViewWindow({launch.automation, preferred_languages_of_locale(),
                         [router](std::string_view name, const nlohmann::json& args,
                                  const Reply& reply) { router->invoke(name, args, reply); },
                         [] { exit_process(0); }, [](const std::string& url) { open_url(url); },
                         data_directory, cache_directory});
  events->attach(window);

  router->add_plugin("dialog", dialog_plugin(gtk_message_dialog(window->window())));
  router->add_plugin("updater", updater_plugin(std::make_shared<const Updater>(UpdaterSettings{
                                                   std::string(config::update_endpoint()),
                                                   std::string(config::update_public_key()),
                                                   std::string(config::kVersion),
                                                   installed,
                                                   program.parent_path(),
                                                   {}}),
                                               *events));
  router->add_plugin("process", process_plugin(program, launch.arguments, tell_start_failure));
  router->add_plugin("nosleep", nosleep_plugin_init());
  router->add_plugin("os", os_plugin());
  router->add_plugin("opener", opener_plugin());
  router->add_plugin("window", window_plugin(window->window()));

  setup({events, &crash_messages, pool, [&program] {
           return register_url_scheme_handler(std::string(config::kDeepLinkScheme), program);
         }});
  // A session's end or Ctrl+C in a terminal ends the program as its window would.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(
        signal, [](gpointer) -> gboolean { exit_process(0); }, nullptr);
  }
  window->load_page();
  gtk_main();
  exit_process(0);
}

}  // namespace keldor
