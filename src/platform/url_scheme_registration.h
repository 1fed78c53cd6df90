#pragma once
// Makes this program the current user's handler of keldor: links, through a
// desktop entry under the user's data folder and the default-application list.

#include <filesystem>
#include <string>

namespace keldor {

// Answers "" on success, else the reason.
std::string register_url_scheme_handler(const std::string& scheme,
                                        const std::filesystem::path& program);

// The Exec= value that starts `program` with one URL, quoted as desktop entries
// require.
std::string desktop_exec_line(const std::filesystem::path& program);

}  // namespace keldor
