#include "window_plugin.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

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
  MessageDialog dialog;
  Reply reply;
};

// A button's label: the page's, else GTK's own, translated as GTK's stock
// buttons are.
std::string label_of(const DialogButton& button) {
  if (!button.label.empty()) {
    return button.label;
  }
  const char* stock = button.answer == "Yes" ? "_Yes" : button.answer == "No" ? "_No" : "_OK";
  return g_dgettext("gtk30", stock);
}

// The response of a button is its position; any other (a closed window,
// Escape) is the dismissal.
void on_dialog_response(GtkDialog* dialog, gint response, gpointer data) {
  const std::unique_ptr<DialogRequest> request(static_cast<DialogRequest*>(data));
  const auto& buttons = request->dialog.buttons;
  const std::string_view pressed =
      response >= 0 && static_cast<std::size_t>(response) < buttons.size()
          ? buttons[static_cast<std::size_t>(response)].answer
          : request->dialog.dismissed;
  gtk_widget_destroy(GTK_WIDGET(dialog));
  request->reply(answer(std::string(pressed)));
}

void show_message(GtkWindow* window, MessageDialog dialog, Reply reply) {
  GtkWidget* widget = gtk_message_dialog_new(
      window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", dialog.message.c_str());
  gtk_window_set_title(GTK_WINDOW(widget), dialog.title.c_str());
  for (std::size_t i = 0; i < dialog.buttons.size(); ++i) {
    gtk_dialog_add_button(GTK_DIALOG(widget), label_of(dialog.buttons[i]).c_str(),
                          static_cast<gint>(i));
  }
  // Answered when the user answers; the main loop runs on meanwhile.
  auto* request = new DialogRequest{std::move(dialog), std::move(reply)};
  g_signal_connect(widget, "response", G_CALLBACK(&on_dialog_response), request);
  gtk_widget_show(widget);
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

ShowMessageDialog gtk_message_dialog(GtkWindow* window) {
  return [window](MessageDialog dialog, Reply reply) {
    show_message(window, std::move(dialog), std::move(reply));
  };
}

}  // namespace keldor
