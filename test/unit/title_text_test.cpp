/*
 * Checks how the raw bytes of a song title become UTF-8. The title is judged as a whole: valid
 * UTF-8 is kept, else it is read as Shift-JIS, and only if that fails too does each byte become
 * its Latin-1 character.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/title_text.hpp"

namespace zqd::text {
namespace {

using namespace std::string_literals;

TEST(TitleText, DecodesUtf8ElseShiftJisElseLatin1) {
  struct Case {
    const char* what;
    std::string title;
    std::string utf8;
  };
  // The byte 0xe9 shows the order of the tries: followed by 's' it is a Shift-JIS pair, so
  // "Caf\xe9s" gives 駸, but as the last byte it lacks its second half, and the title falls back to
  // Latin-1 and é.
  const Case cases[] = {
      {"empty", "", ""},
      {"ASCII, backslash and tilde kept", "Song \\ ~1", "Song \\ ~1"},
      {"UTF-8", "ソング Café 🎵", "ソング Café 🎵"},
      {"Shift-JIS, a 0x5c trail byte in each of ソ", "\x83\x5c\x83\x93\x83\x4f", "ソング"},
      {"Shift-JIS half-width katakana", "\xbf\xdd\xb8\xde", "ｿﾝｸﾞ"},
      {"Shift-JIS, where a lone 0x5c is the yen sign", "\x8b\xc8\x5c", "曲¥"},
      {"Shift-JIS, an overlong UTF-8 form", "\xc0\xaf", "ﾀｯ"},
      {"Shift-JIS, a UTF-8 sequence cut short", "\xe3\x82", "繧"},
      {"valid Shift-JIS wins over Latin-1", "Caf\xe9s", "Caf駸"},
      {"Latin-1, a lead byte at the end", "Caf\xe9", "Café"},
      {"Latin-1, though its first part is Shift-JIS", "Cr\xe8me br\xfbl\xe9", "Crème brûlé"},
      {"Latin-1, neither", "\x80\xff", "\u0080ÿ"},
      {"Latin-1, a UTF-8 surrogate", "\xed\xa0\x80", "í\u00a0\u0080"},
      {"Latin-1, past U+10FFFF", "\xf4\x90\x80\x80", "ô\u0090\u0080\u0080"},
      {"control characters kept in UTF-8", "A\tB\x01\r\x7f", "A\tB\x01\r\x7f"},
      {"control characters kept in Shift-JIS", "\x1b\x83\x5c", "\x1bソ"},
      {"control characters kept in Latin-1", "\x01 Caf\xe9", "\x01 Café"},
  };
  for (const Case& c : cases) EXPECT_EQ(title_text(c.title), c.utf8) << c.what;
}

}  // namespace
}  // namespace zqd::text
