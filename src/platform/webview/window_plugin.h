#pragma once
// The platform services that need the window: its buttons and drag region,
// and native message dialogs.

#include <gtk/gtk.h>

#include "command_router.h"
#include "message_dialog.h"

namespace keldor {

PluginHandler window_plugin(GtkWindow* window);
// Shows message dialogs over `window` with GTK, each answered when the user
// answers it while the main loop runs on.
ShowMessageDialog gtk_message_dialog(GtkWindow* window);

}  // namespace keldor
