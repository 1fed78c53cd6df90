#pragma once
// Where the benchmarks find their fixed spots: bench/spots of the source tree
// they were built from, so that a clone runs every benchmark as it stands. A
// spot argument is either a path to a spot file or the name of one of these
// spots ("S3-flop").

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace KeldorBench {

inline constexpr std::array<const char*, 5> STANDARD_SPOTS = {
    "D0-default-river", "S1-river", "S2-turn", "S3-flop", "S4-flop-two-sizes"};

// The file of a spot argument: the argument itself when it names a file, else
// the standard spot of that name.
inline std::string spotPath(const std::string& argument) {
  if (std::filesystem::is_regular_file(argument)) {
    return argument;
  }
  return std::string(KELDOR_BENCH_SPOTS_DIR) + "/" + argument + ".json";
}

// Every standard spot's file, for benches given no spot.
inline std::vector<std::string> standardSpotPaths() {
  std::vector<std::string> paths;
  for (const char* name : STANDARD_SPOTS) {
    paths.push_back(spotPath(name));
  }
  return paths;
}

}  // namespace KeldorBench
