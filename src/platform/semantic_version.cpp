/*
 * Parses and orders semantic versions. parse_semantic_version drops a leading "v" and any build
 * data, needs exactly three dot-separated core numbers without leading zeros, and checks each
 * pre-release identifier. compare_versions orders by major, minor and patch, then by the
 * pre-release, one identifier at a time through compare_identifiers. is_newer_version joins the
 * two and answers false whenever either text fails to parse.
 */
#include "semantic_version.h"

#include <algorithm>
#include <charconv>

namespace keldor {

namespace {

bool is_number(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// A numeric part without leading zeros, as semantic versions require.
std::optional<unsigned long> number_of(std::string_view text) {
  // Rejects "01" but accepts "0". from_chars then refuses a value beyond unsigned long, such as
  // twenty-three nines.
  if (!is_number(text) || (text.size() > 1 && text.front() == '0')) {
    return std::nullopt;
  }
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto end = text.find(separator);
    // Empty pieces are kept, so "1..2" gives "1", "", "2", and number_of then refuses the empty
    // one.
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) {
      return parts;
    }
    text.remove_prefix(end + 1);
  }
}

// Numeric identifiers compare as numbers and come before alphanumeric ones.
int compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_number = is_number(a);
  const bool b_number = is_number(b);
  if (a_number && b_number) {
    // Parsed numeric identifiers carry no leading zeros, so the longer one is larger ("10" after
    // "9"), and equal lengths compare as text.
    if (a.size() != b.size()) {
      return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b);
  }
  if (a_number != b_number) {
    // For example, "1" comes before "alpha".
    return a_number ? -1 : 1;
  }
  return a.compare(b);
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  if (!text.empty() && text.front() == 'v') {
    text.remove_prefix(1);
  }
  // Build data is cut before the dash is looked for, so "1.0.0+a-b" has no pre-release.
  text = text.substr(0, text.find('+'));
  const auto dash = text.find('-');
  const auto core = split(text.substr(0, dash), '.');
  if (core.size() != 3) {
    return std::nullopt;
  }
  const auto major = number_of(core[0]);
  const auto minor = number_of(core[1]);
  const auto patch = number_of(core[2]);
  if (!major || !minor || !patch) {
    return std::nullopt;
  }
  SemanticVersion version{*major, *minor, *patch, {}};
  if (dash != std::string_view::npos) {
    for (const auto identifier : split(text.substr(dash + 1), '.')) {
      // "rc.01" fails for its leading zero, and the empty identifiers in "1.0.0-" or "1.0.0-a..b"
      // fail is_identifier.
      if (!is_identifier(identifier) ||
          (is_number(identifier) && !number_of(identifier).has_value())) {
        return std::nullopt;
      }
      version.pre_release.emplace_back(identifier);
    }
  }
  return version;
}

int compare_versions(const SemanticVersion& a, const SemanticVersion& b) {
  for (const auto& [x, y] :
       {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}}) {
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  // A release comes after every pre-release of itself.
  if (a.pre_release.empty() || b.pre_release.empty()) {
    // 1 - 0 = 1 makes "1.0.0" later than "1.0.0-rc", and two releases give 0.
    return static_cast<int>(a.pre_release.empty()) - static_cast<int>(b.pre_release.empty());
  }
  const std::size_t common = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const int order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0) {
      return order < 0 ? -1 : 1;
    }
  }
  if (a.pre_release.size() == b.pre_release.size()) {
    return 0;
  }
  // With a shared prefix, the longer list comes later, so "rc.1.1" is after "rc.1".
  return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

bool is_newer_version(std::string_view candidate, std::string_view current) {
  const auto next = parse_semantic_version(candidate);
  const auto running = parse_semantic_version(current);
  return next && running && compare_versions(*next, *running) > 0;
}

}  // namespace keldor
