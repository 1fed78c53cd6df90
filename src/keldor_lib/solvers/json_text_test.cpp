/*
 * Checks the number text that format_double gives against fixed cases and against random bit
 * patterns that must read back exactly, then checks that a JsonText stream of nested containers
 * comes out compact, with commas only between siblings and keys in the order they were written.
 */
#include "json_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace keldor {
namespace {

TEST(JsonText, DoublesInTheirShortestRoundTripFormWithAFractionOrAnExponent) {
  const double inf = std::numeric_limits<double>::infinity();
  // Each case pairs a double with the exact text expected, so a case whose text is wrong reports
  // that text.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {25.0, "25.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.55, "0.55"},
      {100.0, "100.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {1e308, "1e308"},
      {1e-5, "1e-5"},
      {-2.5e-300, "-2.5e-300"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {inf, "null"},
      {-inf, "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_double(c.value), c.text) << c.text;
  }
}

TEST(JsonText, EveryWrittenDoubleReadsBackExactly) {
  // A fixed seed makes every run test the same 100000 patterns.
  std::mt19937_64 bits(7);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t pattern = bits();
    double value = 0;
    std::memcpy(&value, &pattern, sizeof value);
    // Infinities and NaNs format as null, which cannot read back, so only finite patterns are
    // tested.
    if (!std::isfinite(value)) {
      continue;
    }
    const std::string text = format_double(value);
    ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
    const double back = std::strtod(text.c_str(), nullptr);
    // Comparing bit patterns rather than doubles tells -0.0 from 0.0, which == would treat as
    // equal.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), pattern) << text;
  }
}

TEST(JsonText, WritesCompactTextWithKeysInWrittenOrder) {
  JsonText out;
  out.begin_array();
  // The largest uint64 must come out in full, which it could not if it went through a double.
  out.begin_object().key("z").value(std::uint64_t{18446744073709551615U});
  out.key("a").begin_array().end_array();
  out.key("m").begin_object().end_object().key("b").value(true).end_object();
  out.null().plain_string("OOP").value(-0.0);
  out.end_array();
  // The keys z, a, m, b stay in written order, not sorted, and the empty containers print as []
  // and {}.
  EXPECT_EQ(out.text(), R"([{"z":18446744073709551615,"a":[],"m":{},"b":true},null,"OOP",-0.0])");
}

}  // namespace
}  // namespace keldor
