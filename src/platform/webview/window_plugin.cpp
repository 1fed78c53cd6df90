#include "window_plugin.h"

#include <array>
#include <memory>

namespace keldor {

namespace {

struct WindowOperation {
  std::string_view name;
  nlohmann::json (*run)(GtkWindow* window);
};

void toggle_maximize(GtkWindow* window) {
  if (gtk_window_is_maximized(window) != FALSE) {
    gtk_window_unmaximize(window);
  } else {
    gtk_window_maximize(window);
  }
}

// A move under the pointer, as a title bar would start it: the page calls this
// on mousedown in its drag region.
void start_dragging(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(window, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

// The window operations that answer null once done.
template <void (*Action)(GtkWindow*)>
nlohmann::json act(GtkWindow* window) {
  Action(window);
  return nullptr;
}

nlohmann::json is_maximized(GtkWindow* window) {
  return gtk_window_is_maximized(window) != FALSE;
}

constexpr auto kOperations = std::to_array<WindowOperation>({
    {"minimize", &act<gtk_window_iconify>},
    {"maximize", &act<gtk_window_maximize>},
    {"unmaximize", &act<gtk_window_unmaximize>},
    {"internal_toggle_maximize", &act<toggle_maximize>},
    {"is_maximized", &is_maximized},
    {"close", &act<gtk_window_close>},
    {"start_dragging", &act<start_dragging>},
});

struct DialogRequest {
  Reply reply;
  bool yes_no = false;
};

void on_dialog_response(GtkDialog* dialog, gint response, gpointer data) {
  const std::unique_ptr<DialogRequest> request(static_cast<DialogRequest*>(data));
  const char* button = !request->yes_no ? "Ok" : response == GTK_RESPONSE_YES ? "Yes" : "No";
  gtk_widget_destroy(GTK_WIDGET(dialog));
  request->reply(answer(button));
}

bool show_message(GtkWindow* window, const nlohmann::json& args, const Reply& reply) {
  const auto text = [&args](const char* key, const char* fallback) {
    const auto found = args.find(key);
    return found != args.end() && found->is_string() ? found->get<std::string>()
                                                     : std::string(fallback);
  };
  const bool yes_no = text("buttons", "Ok") == "YesNo";
  GtkWidget* dialog = gtk_message_dialog_new(
      window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_INFO, yes_no ? GTK_BUTTONS_YES_NO : GTK_BUTTONS_OK, "%s",
      text("message", "").c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), text("title", "Keldor").c_str());
  // Answered when the user answers; the main loop runs on meanwhile.
  auto* request = new DialogRequest{reply, yes_no};
  g_signal_connect(dialog, "response", G_CALLBACK(&on_dialog_response), request);
  gtk_widget_show(dialog);
  return true;
}

}  // namespace

PluginHandler window_plugin(GtkWindow* window) {
  return [window](std::string_view operation, const nlohmann::json& /*args*/, const Reply& reply) {
    for (const auto& entry : kOperations) {
      if (entry.name == operation) {
        reply(answer(entry.run(window)));
        return true;
      }
    }
    return false;
  };
}

PluginHandler dialog_plugin(GtkWindow* window) {
  return [window](std::string_view operation, const nlohmann::json& args, const Reply& reply) {
    return operation == "message" && show_message(window, args, reply);
  };
}

}  // namespace keldor
