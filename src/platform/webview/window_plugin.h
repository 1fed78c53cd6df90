#pragma once
// The platform services that need the window: its buttons and drag region,
// and native message dialogs.

#include <gtk/gtk.h>

#include "command_router.h"

namespace keldor {

PluginHandler window_plugin(GtkWindow* window);
PluginHandler dialog_plugin(GtkWindow* window);

}  // namespace keldor
