/*
 * Registers a desktop entry for a URL scheme under the user's data folder and makes it the default
 * handler of x-scheme-handler/<scheme>. The entry is rewritten only when its text differs, then
 * read back to confirm it. GIO then loads it from that path and sets it as the default.
 */
#include "url_scheme_registration.h"

#include <gio/gdesktopappinfo.h>
#include <glib.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace keldor {

namespace {

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string desktop_exec_line(const std::filesystem::path& program) {
  // Inside double quotes the Exec key reserves ", `, $ and \; the desktop
  // entry's own string escaping then doubles every backslash.
  std::string quoted = "\"";
  for (const char c : program.string()) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      quoted += "\\\\";
    }
    if (c == '%') {
      quoted += '%';  // a literal percent sign, not a field code
    }
    quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
  }
  // The %u field code passes one URL.
  return quoted + "\" %u";
}

std::string register_url_scheme_handler(const std::string& scheme,
                                        const std::filesystem::path& program) {
  const std::filesystem::path folder =
      std::filesystem::path(g_get_user_data_dir()) / "applications";
  // A relative data folder would put the entry wherever the program started.
  if (!folder.is_absolute()) {
    return "the data folder is not an absolute path: " + folder.string();
  }
  const std::string name = scheme + "-url-handler.desktop";
  const auto path = folder / name;
  const std::string mime_type = "x-scheme-handler/" + scheme;
  const std::string entry =
      "[Desktop Entry]\nType=Application\nName=Keldor\nExec=" + desktop_exec_line(program) +
      "\nMimeType=" + mime_type + ";\nNoDisplay=true\nTerminal=false\n";
  std::error_code error;
  // A failure here is left to show up as the read-back mismatch below.
  std::filesystem::create_directories(folder, error);
  // A missing file reads as "", so it never matches and is written.
  if (read_file(path) != entry) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << entry;
    // Write errors are not checked directly; reading the file back is what confirms it.
    if (read_file(path) != entry) {
      return "cannot write " + path.string();
    }
  }
  const std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
      g_desktop_app_info_new_from_filename(path.c_str()), &g_object_unref);
  if (!info) {
    return "cannot read " + path.string();
  }
  GError* raw_error = nullptr;
  if (g_app_info_set_as_default_for_type(G_APP_INFO(info.get()), mime_type.c_str(), &raw_error) ==
      FALSE) {
    // raw_error may still be null, hence the fallback message.
    const std::unique_ptr<GError, GErrorFree> failure(raw_error);
    return failure ? failure->message : "cannot set the default handler";
  }
  return {};
}

}  // namespace keldor
