#pragma once
// The one window: a GTK window holding a WebKit view that shows the page from
// the embedded assets through the app's own URI scheme. The page reaches the
// host through the script message handler "keldor" (a Promise per call) and
// hears from it through DOM events "keldor:NAME". Every method runs on the
// main thread; the WebKit quirks stay inside this class.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host_services.h"

namespace keldor {

class WebViewWindow {
 public:
  using InvocationHandler =
      std::function<void(std::string_view name, const nlohmann::json& args, const Reply& reply)>;

  struct Options {
    bool automation = false;  // driven by WebDriver
    std::vector<std::string> languages;
    InvocationHandler on_invocation;
    std::function<void()> on_close_requested;
    // Links the page may not navigate to itself (http, https, mailto, tel).
    std::function<void(const std::string& url)> open_externally;
    // Where the page's storage and WebKit's caches are kept; empty: nowhere,
    // they last as long as the process.
    std::string data_directory;
    std::string cache_directory;
  };

  explicit WebViewWindow(Options options);
  WebViewWindow(const WebViewWindow&) = delete;
  WebViewWindow& operator=(const WebViewWindow&) = delete;

  void load_page();
  void emit(std::string_view event, const std::string& payload_json);
  // Unminimized, shown and focused.
  void bring_to_front();
  GtkWindow* window() const { return window_; }

 private:
  void create_window();
  void create_view(WebKitWebContext* context);
  void place_window();

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                    gpointer self);
  static void on_web_process_terminated(WebKitWebView* view,
                                        WebKitWebProcessTerminationReason reason, gpointer self);

  Options options_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace keldor
