#pragma once
// Benchmarks take their options as "--name=value".

#include <optional>
#include <string>
#include <string_view>

// The text after `key` when `arg` is that option, nothing otherwise.
inline std::optional<std::string> optionValue(std::string_view arg, std::string_view key) {
  if (!arg.starts_with(key)) {
    return std::nullopt;
  }
  return std::string(arg.substr(key.size()));
}
