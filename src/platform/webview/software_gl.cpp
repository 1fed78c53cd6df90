/*
 * Decides at start-up whether GL on this machine renders in software and, if so, sets WebKit's
 * CPU-painting variable before anything reads the environment. gl_renders_in_software opens a
 * display through open_display and initializes it. renderer_of then makes a throwaway GLES2
 * context on a 1x1 pbuffer and reads GL_RENDERER from it. The probe tears all of that down again
 * and hands the name to is_software_renderer's substring match. The probe only runs when the
 * variable is still unset.
 */
#include "software_gl.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace keldor {

namespace {

// Matches name as a whole word in a space-separated extension list, so a name that is only the
// prefix of a longer extension does not count. A null list counts as no match. Example: in
// "EGL_EXT_platform_base EGL_KHR_x" the first token ends at 21 and equals "EGL_EXT_platform_base".
bool has_extension(const char* list, std::string_view name) {
  if (list == nullptr) {
    return false;
  }
  std::string_view rest(list);
  while (!rest.empty()) {
    // On the last token find returns npos; the clamp turns that into the remaining length, so
    // substr takes the whole tail.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, end) == name) {
      return true;
    }
    // On the last token end + 1 exceeds the size, so the clamp empties rest and ends the loop.
    // Double spaces yield empty tokens, which never equal a nonempty name.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

// The display the page's process would draw with: Mesa's surfaceless one
// picks the GPU's render node when there is one and its software rasterizer
// otherwise, whatever the windowing system; other drivers answer for their
// default display.
EGLDisplay open_display() {
  // EGL_NO_DISPLAY asks for the client extensions, which are available before any display exists.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (has_extension(client, "EGL_MESA_platform_surfaceless") &&
      has_extension(client, "EGL_EXT_platform_base")) {
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) {
      return display;
    }
  }
  // Also reached when the surfaceless display cannot be had.
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// Any failing step returns an empty name, which is_software_renderer classes as not software.
// glGetString needs a current context, and the 1x1 pbuffer gives it one without a window.
std::string renderer_of(EGLDisplay display) {
  if (eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE) {
    return {};
  }
  const std::array<EGLint, 5> config_attributes{EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                                EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (eglChooseConfig(display, config_attributes.data(), &config, 1, &configs) == EGL_FALSE ||
      configs == 0) {
    return {};
  }
  const std::array<EGLint, 3> context_attributes{EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes.data());
  if (context == EGL_NO_CONTEXT) {
    return {};
  }
  const std::array<EGLint, 5> surface_attributes{EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, surface_attributes.data());
  std::string renderer;
  if (surface != EGL_NO_SURFACE && eglMakeCurrent(display, surface, surface, context) == EGL_TRUE) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer = name != nullptr ? name : "";
    // Unbinds before destroying, so the thread holds no current context afterwards.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  if (surface != EGL_NO_SURFACE) {
    eglDestroySurface(display, surface);
  }
  // The context is destroyed on every path past its creation; the surface is destroyed only when
  // it was made.
  eglDestroyContext(display, context);
  return renderer;
}

}  // namespace

// Case-insensitive substring match. Example: "Mesa X11 swrast" lowercases to text containing
// "swrast". "LLVM" alone is not a marker, so GPU drivers that name LLVM stay hardware.
bool is_software_renderer(std::string_view renderer) {
  std::string lower(renderer);
  // Goes through unsigned char because std::tolower on a negative char is undefined.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const std::string_view name :
       {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"}) {
    if (lower.find(name) != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool gl_renders_in_software() {
  EGLDisplay display = open_display();
  // No display, or a failed initialization, answers false and leaves the choice to WebKit.
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE) {
    return false;
  }
  const std::string renderer = renderer_of(display);
  // Leaves no EGL display or per-thread state behind for WebKit to find.
  eglTerminate(display);
  eglReleaseThread();
  return is_software_renderer(renderer);
}

void paint_on_cpu_where_gl_is_software() {
  constexpr const char* kCpuPainting = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
  if (g_getenv(kCpuPainting) == nullptr && gl_renders_in_software()) {
    g_setenv(kCpuPainting, "1", FALSE);
  }
}

}  // namespace keldor
