#pragma once
// The languages the web view offers the page, from the user's locale: the
// page's language detector reads them, and "C" is no language at all.

#include <string>
#include <vector>

namespace keldor {

// `locale_names` as GLib lists them ("de_DE.UTF-8", "de_DE", "de", "C", ...);
// answers BCP 47 tags ("de-DE", "de"), or "en" when the locale names none.
std::vector<std::string> preferred_languages(const std::vector<std::string>& locale_names);

// The same for the current process's locale.
std::vector<std::string> preferred_languages_of_locale();

}  // namespace keldor
