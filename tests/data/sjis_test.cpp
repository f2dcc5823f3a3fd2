// Code page 932 character codes as a Windows player shows them.

#include "data/sjis.h"

#include <gtest/gtest.h>

namespace corvid {
namespace {

TEST(Cp932, CodesMapToTheCharactersWindowsShows) {
  const std::pair<uint32_t, char32_t> cases[] = {
      {0x41, U'A'},        {0xB1, U'\uFF71'},  // half-width katakana ｱ
      {0x82A0, U'あ'},     {0x8160, U'\uFF5E'},  // the wave dash of Windows: full-width tilde
      {0x815C, U'\u2015'}, {0x817C, U'\uFF0D'},  // horizontal bar, full-width minus
      {0x8740, U'①'},      {0x878A, U'㈱'},     // NEC extension row 13
      {0xFA40, U'ⅰ'},      {0xED40, U'纊'},     // IBM extension, NEC-selected IBM extension
      {0x8140, U'\u3000'},
  };
  for (const auto& [code, expected] : cases) {
    char32_t out = 0;
    EXPECT_TRUE(cp932CodeToUnicode(code, out)) << std::hex << code;
    EXPECT_EQ(uint32_t(out), uint32_t(expected)) << std::hex << code;
  }
}

TEST(Cp932, BytePairsThatAreNoCharacterHaveNoCode) {
  for (uint32_t code : {0x80u, 0xA0u, 0x81u, 0x857Fu, 0x8200u, 0xFFFFu, 0x10000u}) {
    char32_t out = 0;
    EXPECT_FALSE(cp932CodeToUnicode(code, out)) << std::hex << code;
  }
}

// The name rule: a-z without case; both bytes of a double-byte character as they are, even
// where the second looks like a letter (0x83 0x61 is "ヂ", 0x83 0x41 "ア").
TEST(SjisNames, EqualUnderTheNameRule) {
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"Vol1", "VOL1", true},
      {"vol1", "vol2", false},
      {"\x83\x61x", "\x83\x61X", true},
      {"\x83\x61", "\x83\x41", false},
      {"a\x83\x61", "A\x83\x61", true},
      {"\x83\x61", "a\x61", false},
      {"xa", "\x83\x61", false},
      {"ab\x83", "AB\x83", true},       // a lead byte at the end stays as it is
      {"", "", true},
      {"a", "ab", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sjisNamesEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(sjisNamesEqual(c.a, c.b), upperSjisName(c.a) == upperSjisName(c.b)) << c.a;
  }
}

}  // namespace
}  // namespace corvid
