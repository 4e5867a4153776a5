#include <gtest/gtest.h>

#include <string>

#include "zqd/text_index.hpp"

namespace zqd {
namespace {

struct PlaceCase {
  const char* about;
  std::string text;
  TextUnits units;
  LineBreaks breaks;
  std::size_t offset;
  SourcePlace source;
  EditorPlace editor;
  std::size_t units_before;
};

// One place seen three ways: its byte offset, the compiler's line and
// column, and the editor's line and character.
TEST(TextIndex, MapsAPlaceBetweenTheCompilerAndTheEditor) {
  constexpr auto utf8 = TextUnits::utf8;
  constexpr auto utf16 = TextUnits::utf16;
  constexpr auto cr = LineBreaks::lf_and_lone_cr;
  constexpr auto lf = LineBreaks::lf_only;
  const PlaceCase cases[] = {
      {"plain text", "T\n1\nA cd\n", utf16, cr, 8, {3, 5}, {2, 4}, 8},
      {"CR LF: the CR is dropped", "T\r\n1\r\nA cd\r\n", utf16, cr, 10, {3, 5}, {2, 4}, 10},
      {"a lone CR: one compiler line, two editor lines",
       "A c\rde",
       utf16,
       cr,
       5,
       {1, 5},
       {1, 1},
       5},
      {"a lone CR kept in an editor line split at LF", "A c\rde", utf16, lf, 5, {1, 5}, {0, 5}, 5},
      {"CR CR: the second is an ordinary byte", "A\r\rc", utf8, lf, 3, {1, 3}, {0, 3}, 3},
      {"two bytes of UTF-8, one UTF-16 unit", "\xc3\xa9t\nA c", utf16, cr, 2, {1, 3}, {0, 1}, 1},
      {"two bytes of UTF-8, counted as bytes", "\xc3\xa9t\nA c", utf8, cr, 2, {1, 3}, {0, 2}, 2},
      {"a character beyond the basic plane: two units",
       "\xf0\x9f\x8e\xb5x",
       utf16,
       cr,
       4,
       {1, 5},
       {0, 2},
       2},
      {"units before a place count every line before it",
       "\xc3\xa9\nab",
       utf16,
       cr,
       4,
       {2, 2},
       {1, 1},
       3},
  };
  for (const PlaceCase& c : cases) {
    TextIndex index(c.text, c.units, c.breaks);
    SourcePlace source = index.source_place(c.offset);
    EXPECT_EQ(source.line, c.source.line) << c.about;
    EXPECT_EQ(source.column, c.source.column) << c.about;
    EXPECT_EQ(index.offset_of(c.source), c.offset) << c.about;
    EditorPlace editor = index.editor_place(c.offset);
    EXPECT_EQ(editor.line, c.editor.line) << c.about;
    EXPECT_EQ(editor.character, c.editor.character) << c.about;
    EXPECT_EQ(index.offset_of(c.editor), c.offset) << c.about;
    EXPECT_EQ(index.units_before(c.offset), c.units_before) << c.about;
  }
}

// A range's first column starts at the byte it reads, past a CR dropped
// before it, and its last column ends before a CR dropped after it, so a
// token beside a lone CR stays on its own editor line.
TEST(TextIndex, RangesKeepOutTheCrsTheCompilerDrops) {
  std::string text = "A c\rd4\r\n";
  TextIndex index(text, TextUnits::utf16);
  EXPECT_EQ(index.offset_of(SourcePlace{1, 4}), 4u);  // the d, behind the CR
  EXPECT_EQ(index.end_of(SourcePlace{1, 3}), 3u);     // the c ends before it
  EXPECT_EQ(index.end_of(SourcePlace{1, 5}), 6u);     // the 4, before the CR LF
  EXPECT_EQ(index.end_of(SourcePlace{1, 9}), 6u);     // past the line is its end
  EXPECT_EQ(index.to_editor(SourcePlace{1, 4}).line, 1u);
  EXPECT_EQ(index.editor_place(index.end_of(SourcePlace{1, 3})).line, 0u);
}

TEST(TextIndex, PlacesOutsideTheTextGoToItsEnds) {
  std::string text = "T\n1\nA c\x1a\nB d\n";
  TextIndex index(text, TextUnits::utf16);
  EXPECT_EQ(index.offset_of(SourcePlace{0, 0}), 0u);
  // the Ctrl-Z ends the compiler's text: its lines stop at line 3
  EXPECT_EQ(index.offset_of(SourcePlace{4, 1}), text.size());
  EXPECT_EQ(index.source_place(text.size()).line, 3u);
  // a column past the end of a line stays on it
  EXPECT_EQ(index.offset_of(SourcePlace{1, 9}), 1u);
  // while the editor sees every line
  EXPECT_EQ(index.editor_place(text.size()).line, 4u);
  EXPECT_EQ(index.offset_of(EditorPlace{9, 0}), text.size());
  // the rest of a character belongs to it
  TextIndex accented("\xc3\xa9x", TextUnits::utf16);
  EXPECT_EQ(accented.offset_of(EditorPlace{0, 1}), 2u);
}

}  // namespace
}  // namespace zqd
