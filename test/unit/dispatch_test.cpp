#include <gtest/gtest.h>

#include "support.hpp"

namespace zqd::test {
namespace {

using Parts = std::array<Bytes, 10>;

Parts every_part(const Bytes& records) {
  Parts parts;
  parts.fill(records);
  return parts;
}

Parts only(std::size_t part, const Bytes& records) {
  Parts parts;
  parts[part] = records;
  return parts;
}

TEST(Scanner, SelectsTheLinesOfEachPart) {
  using namespace std::string_literals;
  struct Case {
    std::string mml;
    Parts parts;
  };
  const Bytes cde = {49, 24, 51, 24, 53, 24};
  const Case cases[] = {
      {"cde\n", every_part(cde)},                     // no part letter: every part
      {"c d\te\n", every_part(cde)},                  // blanks between commands are passed over
      {"abc", every_part({58, 24, 60, 24, 49, 24})},  // a note letter is no part letter
      {"L\n", every_part({244, 0})},                  // nor are L and V
      {"V1\n", every_part({243, 1})},
      {" cde\n", {}},  // a non-command in column 1 makes a comment line
      {";cde\n", {}},
      {"Kcde\n", {}},
      {"9cde\n", {}},
      {"\n\n", {}},
      {"\0cde\n"s, {}},
      {"A cde\n", only(0, cde)},
      {"J\tcde\n", only(9, cde)},
      {"Acde\n", only(0, {51, 24, 53, 24})},  // column 2 is never a command
      {"AB cde\n", only(0, cde)},
      {"A cde B fg\n", only(0, {49, 24, 51, 24, 53, 24, 54, 24, 56, 24})},
      {"A\nB \n", {}},
      {"A c\nB d\nA e", {Bytes{49, 24, 53, 24}, Bytes{51, 24}}},  // the last line needs no LF
      {"A c\r\nB d\r\n", {Bytes{49, 24}, Bytes{51, 24}}},
      {"A c\x1a\nB d\n", only(0, {49, 24})},
      // a CR in column 1 is dropped, so the character after it decides
      {"\rA c\n", only(0, {49, 24})},
      {"\r; c\n", {}},
      // every-part lines and a part's own lines keep their order in its pass
      {"A c\nd\nA e\nB f\n",
       {Bytes{49, 24, 51, 24, 53, 24}, Bytes{51, 24, 54, 24}, Bytes{51, 24}, Bytes{51, 24},
        Bytes{51, 24}, Bytes{51, 24}, Bytes{51, 24}, Bytes{51, 24}, Bytes{51, 24}, Bytes{51, 24}}},
      // a line decoded for its CR is still there when later passes need it
      {"c\rd\n; x\rx\nJ e\n",
       [] {
         Parts parts = every_part({49, 24, 51, 24});
         parts[9].insert(parts[9].end(), {53, 24});
         return parts;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.mml));
    EXPECT_EQ(compile_parts(c.mml), c.parts);
  }
}

TEST(Scanner, OctaveAndLengthCarryOverFromPartToPart) {
  EXPECT_EQ(compile_parts("A o5c\nB c\n"), (Parts{Bytes{61, 24}, Bytes{61, 24}}));
  EXPECT_EQ(compile_parts("A l8\nB c\n"), (Parts{Bytes{}, Bytes{49, 12}}));
  // a line in every part applies its changes again in each pass
  Parts parts = compile_parts("c>c\n");
  EXPECT_EQ(parts[0], (Bytes{49, 24, 61, 24}));
  EXPECT_EQ(parts[1], (Bytes{61, 24, 73, 24}));
  EXPECT_EQ(parts[2], (Bytes{73, 24, 85, 24}));
  for (std::size_t part = 3; part < 10; ++part) EXPECT_EQ(parts[part], (Bytes{85, 24, 85, 24}));
}

TEST(Scanner, ReadsLinesOfAnyLength) {
  std::string line = "A " + std::string(100000, ' ') + "c";
  EXPECT_EQ(compile_parts(line)[0], (Bytes{49, 24}));
}

}  // namespace
}  // namespace zqd::test
