#pragma once
// The main thread runs the GLib main loop, the window and every GTK and WebKit
// call. Other threads hand it work through here, in the order they post it.

#include <functional>

namespace keldor {

void post_to_main_thread(std::function<void()> work);

}  // namespace keldor
