#pragma once
// Whether OpenGL on this machine is only a software renderer (Mesa's llvmpipe
// or softpipe, as under Xvfb, in many virtual machines and remote desktops).
// WebKit's GPU painting on such a renderer buys nothing and has crashed the
// page's process inside the rasterizer, so the page paints on the CPU there.
// Compositing stays as it is: turning hardware acceleration off altogether
// would also stop WebKit from taking snapshots of the page.

#include <string_view>

namespace keldor {

// A renderer name as GL_RENDERER reports it.
bool is_software_renderer(std::string_view renderer);

// Asks EGL for a context and reads its renderer; false when no context can be
// made (WebKit then finds its own way, as before).
bool gl_renders_in_software();

// Has the page's process paint on the CPU where GL renders in software, unless
// the user chose WebKit's painting already. It sets the environment the web
// process inherits, so it runs before GTK or WebKit start threads of theirs.
void paint_on_cpu_where_gl_is_software();

}  // namespace keldor
