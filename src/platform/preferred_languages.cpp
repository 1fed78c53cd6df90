/*
 * Turns GLib's locale names into language tags for the web view. Names with an encoding or
 * modifier are dropped, as are "C" and "POSIX", underscores become hyphens, and a duplicate keeps
 * its first place.
 */
#include "preferred_languages.h"

#include <glib.h>
#include <algorithm>

namespace keldor {

std::vector<std::string> preferred_languages(const std::vector<std::string>& locale_names) {
  std::vector<std::string> tags;
  for (const auto& name : locale_names) {
    // Encodings and modifiers are the locale's business, not the page's.
    if (name.empty() || name == "C" || name == "POSIX" ||
        name.find_first_of(".@") != std::string::npos) {
      continue;
    }
    std::string tag = name;
    std::replace(tag.begin(), tag.end(), '_', '-');
    // GLib's order is kept, so "de_DE.UTF-8", "de_DE", "de", "C" gives "de-DE", "de".
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) {
      tags.push_back(tag);
    }
  }
  // The result is never empty, because "en" stands when no name is left.
  if (tags.empty()) {
    tags.emplace_back("en");
  }
  return tags;
}

std::vector<std::string> preferred_languages_of_locale() {
  std::vector<std::string> names;
  for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name) {
    names.emplace_back(*name);
  }
  return preferred_languages(names);
}

}  // namespace keldor
