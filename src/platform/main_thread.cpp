#include "main_thread.h"

#include <glib.h>

namespace keldor {

void post_to_main_thread(std::function<void()> work) {
  // Always queued, never run inline: an event posted before a reply reaches the
  // page before that reply, whichever thread posts them.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace keldor
