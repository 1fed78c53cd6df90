#include "application.h"

#include <dlfcn.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "app_config.h"
#include "command_router.h"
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

// The engine library as this process loaded it, wherever it was found.
std::filesystem::path engine_library_path() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&engine_xoroshiro128_plus_new), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  std::error_code error;
  auto path = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::filesystem::path() : path;
}

// Whether this process runs a program or an engine that an install has since
// replaced under its name, as a copy started between the install's renames
// does, though it finds the lock free and nothing left to settle.
bool loaded_pair_replaced() {
  return replaced_since_loaded(reinterpret_cast<const void*>(&program_path)) ||
         replaced_since_loaded(reinterpret_cast<const void*>(&engine_xoroshiro128_plus_new));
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
  paint_on_cpu_where_gl_is_software();
  if (gtk_init_check(&argc, &argv) == FALSE) {
    std::fputs(
        "Keldor needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY reaches one.\n",
        stderr);
    ::_exit(1);
  }
  g_set_prgname("keldor");
  const std::filesystem::path program = program_path();

  auto guard = std::make_unique<SingleInstance>(std::filesystem::path(g_get_user_runtime_dir()) /
                                                    (std::string(config::kIdentifier) + ".sock"),
                                                std::string(config::kIdentifier));
  WebViewWindow* window = nullptr;
  auto* events = new WindowEvents();  // lives as long as the process
  SingleInstance::Handler second_launch = [&window, events](auto arguments, auto) {
    post_to_main_thread([&window, events, arguments = std::move(arguments)] {
      if (window != nullptr) {  // else the start is being refused in a dialog
        on_second_instance(*window, *events, arguments);
      }
    });
  };
  if (launch.automation) {
    // A WebDriver session's copy never hands over to a window the user has
    // open, but while no other copy runs it is the one later launches reach.
    guard->lead(std::move(second_launch));
  } else if (const Launch outcome =
                 guard->acquire(launch.arguments, current_directory(), std::move(second_launch));
             outcome != Launch::first) {
    if (outcome != Launch::handed_over) {
      std::fprintf(stderr, "%s\n", std::string(launch_line(outcome)).c_str());
    }
    ::_exit(outcome == Launch::handed_over ? 0 : 1);
  }
  // A swap under way ends before the lead is given up: a copy started then
  // must not find it half-done.
  const InstalledFiles installed{{"keldor", program}, {"libkeldor.so", engine_library_path()}};
  at_orderly_exit([installed] { stop_update_installs(installed); });
  at_orderly_exit([guard = guard.release()] { guard->release(); });
  // The engine this process loaded may not match the program when an install
  // ran or was settled meanwhile, so a changed pair is started afresh before
  // the engine is used; one that may be mixed is never used.
  const StartCheck start = finish_update_install(installed);
  if (!start.unsettled.empty()) {
    show_start_refusal(start.unsettled);
    exit_process(1);
  }
  if (start.load_afresh || loaded_pair_replaced()) {
    restart_process(program, launch.arguments);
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
  router->add_plugin("process", process_plugin(program, launch.arguments));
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
