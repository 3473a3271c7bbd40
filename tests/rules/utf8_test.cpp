// The UTF-8 decoder: every well-formed length, and every kind of malformed
// input becoming one replacement character a byte while decoding moves on.
#include "rules/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace platform {
namespace {

// Runs a table of byte strings through NextCodePoint, one parameterised test a row. The body calls
// it repeatedly with an index that the decoder itself advances, joins the results and compares
// them with the row's code points.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u32string codes;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, DecodesEveryCodePoint) {
  const DecodeCase& c = GetParam();
  std::u32string decoded;
  std::size_t index = 0;
  while (index < c.bytes.size()) {
    const std::size_t before = index;
    decoded += NextCodePoint(c.bytes, index);
    // A decoder that left the index in place would loop here for ever; the fatal assertion ends
    // the test instead.
    ASSERT_GT(index, before);
  }
  // Catches a step past the end: truncated_at_end has four bytes, so the index must stop at 4.
  EXPECT_EQ(index, c.bytes.size());
  EXPECT_EQ(decoded, c.codes);
}

constexpr char32_t kBad = 0xFFFD;

// Literals are split where the next letter would be read as part of the hex escape, as in \x80
// before b. nul_byte passes length 3 because a plain literal would end at its zero byte.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    ::testing::Values(
        DecodeCase{"ascii", "Go!", U"Go!"},
        DecodeCase{"two_bytes", "\xC3\xA9\xDF\xBF", U"\u00E9\u07FF"},
        DecodeCase{"three_bytes", "\xE2\x82\xAC\xEE\x80\x80\xEF\xBF\xBD", U"\u20AC\uE000\uFFFD"},
        DecodeCase{"four_bytes", "a\xF0\x9F\x98\x80" "b\xF4\x8F\xBF\xBF", U"a\U0001F600b\U0010FFFF"},
        DecodeCase{"stray_continuation", "a\x80" "b", {U'a', kBad, U'b'}},
        DecodeCase{"invalid_leads", "\xC0\xC1\xF5\xFF", {kBad, kBad, kBad, kBad}},
        DecodeCase{"overlong_two", "\xC0\xAF", {kBad, kBad}},
        DecodeCase{"overlong_three", "\xE0\x80\xAF", {kBad, kBad, kBad}},
        DecodeCase{"overlong_four", "\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},
        DecodeCase{"surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
        DecodeCase{"beyond_unicode", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        DecodeCase{"bad_continuation", "\xC3" "A\xE2\x82" "B", {kBad, U'A', kBad, kBad, U'B'}},
        DecodeCase{"truncated_at_end", "x\xF0\x9F\x98", {U'x', kBad, kBad, kBad}},
        DecodeCase{"nul_byte", std::string("a\0b", 3), std::u32string(U"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
