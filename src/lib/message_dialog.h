#pragma once
// The native message dialog the page asks for ("plugin:dialog|message"): what
// it says and which buttons it offers, read apart from the toolkit that shows
// it. The page sends the button labels in the language the user chose; a
// label it leaves out is the toolkit's own, in the system's language.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "plugin.h"

namespace keldor {

struct DialogButton {
  // Empty: the toolkit's own label for `answer`.
  std::string label;
  // What the invocation answers when the button is pressed: "Ok", "Yes" or "No".
  std::string_view answer;
};

struct MessageDialog {
  std::string title;
  std::string message;
  // In the order they are shown.
  std::vector<DialogButton> buttons;
  // What the invocation answers when the dialog is closed without a button.
  std::string_view dismissed;
};

// Shows the dialog and answers through `reply` once the user answered it.
using ShowMessageDialog = std::function<void(MessageDialog dialog, Reply reply)>;

MessageDialog read_message_dialog(const nlohmann::json& args);

// The "dialog" service: its one operation, "message", shows what
// `read_message_dialog` reads through `show`.
PluginHandler dialog_plugin(ShowMessageDialog show);

}  // namespace keldor
