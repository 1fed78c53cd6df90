/*
 * Builds the one GTK window and its WebKit view and connects WebKit's callbacks to the host. The
 * constructor makes a web context and registers the asset scheme, which on_scheme_request serves
 * from the embedded table. It then sets the languages and optional automation, and creates the
 * window and the view; load_page must follow before anything shows. Page calls arrive in
 * on_script_message, which parses them into a command name and args for Options::on_invocation. It
 * also passes a Reply that routes the answer back through the main thread by way of PendingReply.
 * on_decide_policy keeps navigation on the app's scheme.
 */
#include "webview_window.h"

#include <cstdio>
#include <memory>

#include "app_config.h"
#include "asset_table.h"
#include "command_router.h"
#include "main_thread.h"

namespace keldor {

namespace {

// One invocation's reply. WebKit's reply object and the page's JS context may
// only be touched on the main thread, so the answer and the final release are
// both posted there, whichever thread answers.
class PendingReply {
 public:
  // Takes its own references, so the reply and the context outlive the signal handler that
  // delivered them.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))) {}
  // The last shared_ptr may be dropped on any thread, so the unrefs are posted. The lambda copies
  // the raw pointers because this object is gone by the time it runs.
  ~PendingReply() {
    post_to_main_thread([reply = reply_, context = context_] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // Only the first answer counts, so a handler that replies twice cannot settle the Promise twice.
  void send(const CommandReply& answer) {
    if (answered_) {
      return;
    }
    answered_ = true;
    if (answer.rejected) {
      // Parsing does not throw. A JSON string is unwrapped to its text; anything else, including
      // unparsable text, is sent as the raw JSON. Example: "\"no such file\"" becomes the message
      // no such file.
      const auto text = nlohmann::json::parse(answer.json, nullptr, false);
      const std::string message = text.is_string() ? text.get<std::string>() : answer.json;
      webkit_script_message_reply_return_error_message(reply_, message.c_str());
      return;
    }
    // Never a NULL value: WebKit crashes on it. The page always gets JSON text.
    JSCValue* value = jsc_value_new_string(context_, answer.json.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  bool answered_ = false;
};

// Every copy of the returned Reply shares one PendingReply and posts send to the main thread. The
// last copy dropped triggers the posted release.
Reply reply_through_main_thread(WebKitScriptMessageReply* reply, JSCValue* message) {
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  return [pending](CommandReply answer) {
    post_to_main_thread([pending, answer = std::move(answer)] { pending->send(answer); });
  };
}

// Null is not the app's. The match includes the colon, so a scheme that merely begins with the
// same letters is not taken.
bool is_app_uri(const char* uri) {
  return uri != nullptr && g_str_has_prefix(uri, (std::string(config::kAssetScheme) + ":").c_str());
}

bool is_external_link(const char* uri) {
  for (const char* scheme : {"http:", "https:", "mailto:", "tel:"}) {
    if (uri != nullptr &&
        g_ascii_strncasecmp(uri, scheme, std::char_traits<char>::length(scheme)) == 0) {
      return true;
    }
  }
  return false;
}

// WebKit's own default places follow the user's folders even when they cannot
// be used, and then land relative to the working directory: its data goes
// where the program says, or nowhere.
WebKitWebContext* new_web_context(const std::string& data_directory,
                                  const std::string& cache_directory) {
  // If either directory is empty, the storage is ephemeral and nothing persists.
  WebKitWebsiteDataManager* data =
      data_directory.empty() || cache_directory.empty()
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new("base-data-directory", data_directory.c_str(),
                                            "base-cache-directory", cache_directory.c_str(),
                                            nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  return context;
}

}  // namespace

// The scheme handler receives this object with no destroy notify, so the window must outlive every
// request the context serves.
WebViewWindow::WebViewWindow(Options options) : options_(std::move(options)) {
  // Lives as long as the process.
  WebKitWebContext* context = new_web_context(options_.data_directory, options_.cache_directory);
  const std::string scheme(config::kAssetScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &WebViewWindow::on_scheme_request,
                                         this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure and CORS-enabled, so the page on the app's scheme counts as a secure origin and may
  // fetch from it.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

  // The pointers borrow options_' strings, which live as long as this object. WebKit expects the
  // list null-terminated.
  std::vector<const gchar*> languages;
  for (const auto& language : options_.languages) {
    languages.push_back(language.c_str());
  }
  languages.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context, languages.data());

  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started",
                     G_CALLBACK(&WebViewWindow::on_automation_started), this);
  }
  // The window comes first because create_view adds the view into window_.
  create_window();
  create_view(context);
}

void WebViewWindow::create_window() {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  const std::string title(config::kWindowTitle);
  gtk_window_set_title(window_, title.c_str());
  // The page draws its own title bar, drag region and window buttons.
  gtk_window_set_decorated(window_, FALSE);
  GdkGeometry limits{};
  limits.min_width = config::kWindowMinWidth;
  limits.min_height = config::kWindowMinHeight;
  gtk_window_set_geometry_hints(window_, nullptr, &limits, GDK_HINT_MIN_SIZE);
  place_window();
  // Returning TRUE stops GTK from destroying the window; closing is left to on_close_requested.
  g_signal_connect(window_, "delete-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<WebViewWindow*>(self)->options_.on_close_requested();
                     return TRUE;
                   }),
                   this);
}

// Takes the config's default size, shrunk to the work area less a margin on each side, but never
// below the minimum. Example: with a default width of 1400, an area of 1280 and a margin of 40,
// the width is min(1400, 1200) = 1200.
void WebViewWindow::place_window() {
  int width = config::kWindowWidth;
  int height = config::kWindowHeight;
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
  // Without a primary monitor, the first monitor is used.
  if (monitor == nullptr && display != nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor != nullptr) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    width = std::max(config::kWindowMinWidth,
                     std::min(width, area.width - 2 * config::kWorkAreaMargin));
    height = std::max(config::kWindowMinHeight,
                      std::min(height, area.height - 2 * config::kWorkAreaMargin));
  }
  gtk_window_set_default_size(window_, width, height);
  gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
}

void WebViewWindow::create_view(WebKitWebContext* context) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  // The detail of the signal below must match this name, or on_script_message never fires.
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "keldor",
                                                                         nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::keldor",
                   G_CALLBACK(&WebViewWindow::on_script_message), this);
  // Composited drawing puts the whole window together again for every frame of an animation,
  // on the CPU wherever the GL is software (no GPU, a virtual machine): the spinner and the bars
  // then kept five of eight cores busy and left a training spot the rest. The page has nothing
  // that needs compositing, and without it only what changed is drawn again.
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // The view is built with the settings and the manager as properties and holds them, so the local
  // references are dropped after.
  view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", manager, "settings",
      settings, "is-controlled-by-automation", options_.automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(manager);
  const GdkRGBA background{config::kBackgroundRed, config::kBackgroundGreen,
                           config::kBackgroundBlue, 1.0};
  webkit_web_view_set_background_color(view_, &background);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebViewWindow::on_decide_policy), this);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(&WebViewWindow::on_web_process_terminated), this);
  // A close from the page's script takes the same route as the window manager's close request.
  g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                     static_cast<WebViewWindow*>(self)->options_.on_close_requested();
                   }),
                   this);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
}

void WebViewWindow::load_page() {
  const std::string url(config::kStartUrl);
  // Nothing is visible until this runs: it starts the load and then shows the window.
  webkit_web_view_load_uri(view_, url.c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
}

void WebViewWindow::emit(std::string_view event, const std::string& payload_json) {
  // The event name is serialized as JSON, so it lands in the script as a quoted, escaped literal.
  // payload_json is pasted verbatim and must be valid JSON. Example: emit("progress",
  // "{\"done\":3}") dispatches "keldor:progress" with detail {done: 3}. The script's result is not
  // awaited.
  const std::string name = nlohmann::json("keldor:" + std::string(event)).dump();
  const std::string script =
      "window.dispatchEvent(new CustomEvent(" + name + ", { detail: " + payload_json + " }));";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

void WebViewWindow::bring_to_front() {
  gtk_window_deiconify(window_);
  gtk_widget_show(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

void WebViewWindow::on_scheme_request(WebKitURISchemeRequest* request, gpointer /*self*/) {
  // An empty optional from serve_asset ends the request with a not-found error.
  auto asset = serve_asset(webkit_uri_scheme_request_get_path(request));
  if (!asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not part of the page");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The size is read before the move empties asset->bytes.
  const auto size = static_cast<gssize>(asset->bytes.size());
  // Moved to the heap so the buffer lives as long as the GBytes, not this function.
  auto* bytes = new std::string(std::move(asset->bytes));
  // The stream owns the decompressed bytes and frees them when WebKit is done.
  GBytes* data = g_bytes_new_with_free_func(
      bytes->data(), bytes->size(), [](gpointer text) { delete static_cast<std::string*>(text); },
      bytes);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  g_bytes_unref(data);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  const std::string content_type(asset->content_type);
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

gboolean WebViewWindow::on_script_message(WebKitUserContentManager* /*manager*/, JSCValue* message,
                                          WebKitScriptMessageReply* reply, gpointer self) {
  // The Reply is made first, so every path answers the page's Promise, malformed messages
  // included.
  const Reply answer = reply_through_main_thread(reply, message);
  char* text = jsc_value_to_json(message, 0);
  // Parsing without exceptions: a null text parses "" into a discarded value, which is not an
  // object and is rejected below.
  const auto invocation = nlohmann::json::parse(text != nullptr ? text : "", nullptr, false);
  g_free(text);
  // find is only valid on objects; otherwise end() stands for a missing command.
  const auto command = invocation.is_object() ? invocation.find("cmd") : invocation.end();
  if (!invocation.is_object() || command == invocation.end() || !command->is_string()) {
    answer(rejection("an invocation is {cmd: NAME, args: {...}}"));
    return TRUE;
  }
  // Missing args become an empty object, so handlers may always index them.
  const auto args = invocation.find("args");
  static_cast<WebViewWindow*>(self)->options_.on_invocation(
      command->get<std::string>(), args != invocation.end() ? *args : nlohmann::json::object(),
      answer);
  return TRUE;
}

gboolean WebViewWindow::on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                         WebKitPolicyDecisionType type, gpointer self) {
  // Decisions on responses, as opposed to navigations, keep WebKit's default.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Only navigation actions to the app's scheme or about:blank proceed. New-window actions to the
  // same URIs reach the ignore below.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (is_app_uri(uri) || g_strcmp0(uri, "about:blank") == 0)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // The page stays the page: anything else is refused, and only links a user
  // clicked may go to the system's handler.
  if (is_external_link(uri) && webkit_navigation_action_is_user_gesture(action)) {
    static_cast<WebViewWindow*>(self)->options_.open_externally(uri);
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void WebViewWindow::on_web_process_terminated(WebKitWebView* view,
                                              WebKitWebProcessTerminationReason reason,
                                              gpointer /*self*/) {
  // A termination asked for through the API is intended and is not reloaded.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;
  }
  // The view would keep its last frame for good, with the page's own window
  // buttons dead; a fresh page talks to the same host, whose state is intact.
  std::fprintf(stderr, "The page's process %s; reloading the page.\n",
               reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "ended");
  webkit_web_view_reload(view);
}

void WebViewWindow::on_automation_started(WebKitWebContext* /*context*/,
                                          WebKitAutomationSession* session, gpointer self) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  const std::string name(config::kProductName);
  webkit_application_info_set_name(info, name.c_str());
  webkit_application_info_set_version(info, 4, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // WebDriver's request for a new view gets the existing one, so automation drives the same page.
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer window) {
                     return static_cast<WebViewWindow*>(window)->view_;
                   }),
                   self);
}

}  // namespace keldor
