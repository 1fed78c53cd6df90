/*
 * Reads a page's dialog request into a description with no toolkit types in it. Also wraps the
 * showing function as the dialog service's plugin handler.
 */
#include "message_dialog.h"

#include <utility>

namespace keldor {

namespace {

// A missing key or a non-string value yields the fallback. For example, okLabel 7 gives "".
std::string text_of(const nlohmann::json& args, const char* key, const char* fallback) {
  const auto found = args.find(key);
  return found != args.end() && found->is_string() ? found->get<std::string>()
                                                   : std::string(fallback);
}

}  // namespace

MessageDialog read_message_dialog(const nlohmann::json& args) {
  MessageDialog dialog{text_of(args, "title", "Keldor"), text_of(args, "message", ""), {}, "Ok"};
  // Any buttons value other than exactly "YesNo", including a missing one, gives a single Ok
  // button, with "Ok" also answered on dismissal.
  if (text_of(args, "buttons", "Ok") == "YesNo") {
    // No before Yes, as the toolkit places the affirmative answer last.
    dialog.buttons = {{text_of(args, "noLabel", ""), "No"}, {text_of(args, "yesLabel", ""), "Yes"}};
    dialog.dismissed = "No";
  } else {
    dialog.buttons = {{text_of(args, "okLabel", ""), "Ok"}};
  }
  return dialog;
}

PluginHandler dialog_plugin(ShowMessageDialog show) {
  return [show = std::move(show)](std::string_view operation, const nlohmann::json& args,
                                  const Reply& reply) {
    if (operation != "message") {
      return false;
    }
    // show is responsible for answering. Returning true keeps the router from rejecting the
    // invocation.
    show(read_message_dialog(args), reply);
    return true;
  };
}

}  // namespace keldor
