#include "string_conversion.h"

#include <gtest/gtest.h>

namespace keldor {
namespace {

TEST(StringConversion, EngineTextBecomesHostTextAndNullTheEmptyText) {
  EXPECT_EQ(engine_text_to_string("22-55, AKs"), "22-55, AKs");
  EXPECT_EQ(engine_text_to_string(""), "");
  EXPECT_EQ(engine_text_to_string(nullptr), "");
}

TEST(StringConversion, AcceptsWellFormedUtf8Only) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"AKs", true},
      {"\xC3\xA9", true},           // é
      {"\xE2\x82\xAC", true},       // €
      {"\xF0\x9F\x82\xA1", true},   // a playing card, four bytes
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\x80", false},              // a lone continuation byte
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong, three bytes
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE2\x82"
       "A",
       false},  // a broken continuation
      {"\xFF", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
  }
}

TEST(StringConversionDeathTest, InvalidUtf8FromTheEngineIsAPanic) {
  EXPECT_DEATH(engine_text_to_string("A\xFF"), "Invalid UTF-8");
}

}  // namespace
}  // namespace keldor
