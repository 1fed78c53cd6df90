#pragma once
// Versions ordered as semantic versions: MAJOR.MINOR.PATCH numerically, a
// pre-release ("4.1.0-rc.1") below its release, build data ("+abc") ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldor {

struct SemanticVersion {
  unsigned long major = 0;
  unsigned long minor = 0;
  unsigned long patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers
};

// "x.y.z", optionally with a leading "v", a pre-release and build data;
// nothing for any other text.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// <0, 0 or >0 as `a` comes before, with or after `b`.
int compare_versions(const SemanticVersion& a, const SemanticVersion& b);

// True when both are versions and `candidate` comes after `current`.
bool is_newer_version(std::string_view candidate, std::string_view current);

}  // namespace keldor
