/*
 * Checks that a compiled song can be turned back into MML and compiled again to the same bytes. A
 * table of small sources fixes the exact text, and each case then makes the round trip too. A
 * seeded generator feeds that same round trip with random sources, where no expected text is known
 * and only the bytes are compared.
 */
#include <gtest/gtest.h>

#include <random>

#include "support.hpp"
#include "zqd/decompile.hpp"
#include "zqd/song.hpp"

namespace zqd::test {
namespace {

// The song file's MML, from a source that must compile.
std::string decompiled(const std::string& source) {
  Outcome outcome = compile(source);
  // EXPECT, because gtest's ASSERT macros return no value and can't be used in a function that
  // returns a string.
  EXPECT_TRUE(outcome.ok) << source;
  ReadResult read = read_song(outcome.song);
  EXPECT_TRUE(read.ok) << read.fault.message;
  return decompile(read.song);
}

// compile, decompile, compile: the two song files are the same bytes
void expect_round_trip(const std::string& source) {
  Outcome first = compile(source);
  ASSERT_TRUE(first.ok);
  ReadResult read = read_song(first.song);
  ASSERT_TRUE(read.ok) << read.fault.message;
  std::string mml = decompile(read.song);
  Outcome second = compile(mml);
  ASSERT_TRUE(second.ok) << mml;
  EXPECT_EQ(second.song, first.song) << "source:\n" << source << "\ndecompiled:\n" << mml;
}

TEST(Decompile, WritesEachPartOnALineOfItsOwn) {
  struct Case {
    const char* what;
    std::string source;
    std::string mml;
  };
  // The text is rebuilt from the bytes, so it shows values as compiled: t300 comes back as t44
  // (300 - 256), v20 as v15. In the octaves case >>b+ from octave 0 is pitch 2 * 12 + 13 = 37,
  // which is written o3 c, but o7 b+ stays, as no octave 8 exists to hold its c.
  const Case cases[] = {
      {"no records", "abc\n120\n", "abc\n120\n"},
      {"every part", "T\n1\nc\n",
       "T\n1\nA l4 o4 c\nB l4 o4 c\nC l4 o4 c\nD l4 o4 c\nE l4 o4 c\n"
       "F l4 o4 c\nG l4 o4 c\nH l4 o4 c\nI l4 o4 c\nJ l4 o4 c\n"},
      {"lengths", "T\n200\nB l8 c d e4 r%7 &16.\n", "T\n200\nB l8 o4 c d e4 r%7 &16.\n"},
      {"octaves", "T\n200\nC o0 c- c >>b+ o7 b+ o9 c\n", "T\n200\nC l4 o0 c c o3 c o7 b+ c\n"},
      {"controls", "T\n200\nA t300 @7 v20 p9 !-5 !99 [ ] ]2 L #9 *5 V0\n",
       "T\n200\nA t44 @7 v15 p3 !-5 !99 [ ]0 ]2 L #9 *1 V0\n"},
      {"a CR in the title", "a\r\rb\r\n2e2\n", "a\r\rb\n200\n"},
      // a lone 'l3' could be read as no change at all: '%32' can't
      {"32 ticks by default", "T\n200\nD l3 c d\n", "T\n200\nD l%32 o4 c d\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decompiled(c.source), c.mml);
    expect_round_trip(c.source);
  }
}

// Random sources from every command with its forms, part letters, blanks and
// junk. Most compile; those that stop with an error are left out.
class SourceGenerator {
 public:
  explicit SourceGenerator(unsigned seed) : random_(seed) {}

  std::string source() {
    std::string text = title() + "\n" + pick({"120", "0", "255", "300", "-1", "2e2", ""}) + "\n";
    for (int line = below(12); line > 0; --line) text += mml_line() + pick({"\n", "\r\n"});
    return text;
  }

 private:
  // From 0 to n - 1, so n must be at least 1.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::string pick(std::initializer_list<const char*> options) {
    return *(options.begin() + below(static_cast<int>(options.size())));
  }
  std::string number(int digits) {
    std::string text;
    for (int i = 1 + below(digits); i > 0; --i) text += static_cast<char>('0' + below(10));
    return text;
  }

  std::string title() {
    std::string text;
    for (int i = below(8); i > 0; --i) {
      char c = static_cast<char>(1 + below(255));
      // A newline would end the title early, and \x1a ends the source wherever it stands in the
      // MML.
      if (c == '\n' || c == '\x1a') c = '"';
      text += c;
    }
    return text;
  }

  std::string length() {
    switch (below(4)) {
      case 0: return "";
      case 1: return "%" + number(3);
      default:
        // The last four are odd on purpose: after a note, 64 is read as 6 with the 4 passed over,
        // 5 is passed over whole, 4.. loses its second dot and 1.6 lasts 6 ticks, as 16 does.
        return pick({"1", "1.", "12", "16", "16.", "2", "2.", "3", "32", "4", "4.", "6", "8", "8.",
                     "64", "5", "4..", "1.6"});
    }
  }

  std::string command() {
    switch (below(22)) {
      case 0: return pick({"c", "d", "e", "f", "g", "a", "b"}) + pick({"", "+", "-"}) + length();
      case 1: return "r" + length();
      case 2: return "&" + length();
      // The second pick lands right behind the length because 'l' looks ahead: l4 and 8 make l48,
      // one length.
      case 3:
        return "l" +
               pick({"1", "1.", "12", "16", "16.", "2", "2.", "3", "32", "4", "4.", "6", "8", "8.",
                     "48", "24", "36", "6%"}) +
               pick({"", "4", "8", "."});
      case 4: return "l%" + number(3);
      case 5: return "o" + number(1);
      case 6: return pick({">", "<", ">>", "<<<"});
      // Up to four digits, one more than 't' takes.
      case 7: return "t" + number(4);
      case 8: return "@" + number(3);
      case 9: return "v" + number(2);
      case 10: return "p" + number(1);
      case 11: return "!" + pick({"", "-"}) + number(2);
      case 12: return "[";
      case 13: return "]" + pick({"", "2", "300"});
      case 14: return "L";
      case 15: return "#" + number(3);
      case 16: return pick({"*", "V"}) + number(1);
      case 17: return pick({" ", "  ", "\t", "x", "B", ";"});
      // Draws 18 to 21 end here, which tilts the mix towards plain notes and rests.
      default: return pick({"c", "d", "e", "r"}) + length();
    }
  }

  std::string mml_line() {
    std::string line;
    switch (below(4)) {
      case 0: break;  // every part
      case 1: line = pick({"; ", " ", "x"}); break;
      // The 'c' lands in column 2, where it must be passed over and not played.
      default: line = std::string(1, static_cast<char>('A' + below(10))) + pick({" ", "\t", "c"});
    }
    for (int i = below(24); i > 0; --i) line += command() + pick({"", " "});
    return line;
  }

  std::mt19937 random_;
};

TEST(Decompile, RoundTripsGeneratedSources) {
  SourceGenerator generator(20261222);
  int compiled = 0;
  for (int i = 0; i < 2000 && compiled < 500; ++i) {
    std::string source = generator.source();
    if (!compile(source).ok) continue;
    ++compiled;
    expect_round_trip(source);
    // A failed ASSERT in expect_round_trip leaves only that function, so the loop has to look for
    // itself.
    if (HasFailure()) break;  // one faulty source says it all
  }
  // Fails as well when the 2000 tries give too few sources that compile, so the test can't pass on
  // next to nothing.
  EXPECT_EQ(compiled, 500);
}

}  // namespace
}  // namespace zqd::test
