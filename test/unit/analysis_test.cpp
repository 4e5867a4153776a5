#include <gtest/gtest.h>

#include "support.hpp"
#include "support/token_classes.hpp"

namespace zqd::test {
namespace {

struct ClassCase {
  std::string mml;  // line 3 of a source
  std::string classes;
};

// Each character of the line gets the class of what the compiler did with it.
TEST(Analysis, ClassesEachCharacterAsTheCompilerReadsIt) {
  const ClassCase cases[] = {
      // a digit that 'l' looks ahead at and uses is part of the length
      {"A l48 c", "P kLL n"},
      {"A l36 c", "P kLL n"},
      {"A l24 l18", "P kL. kL."},
      {"A l4.8 l45", "P kLL. kL."},
      {"A l1.26. l%200", "P kLLLLL kLLLL"},
      {"A l5", "P k."},
      // the character in column 2, and what no command takes, are passed over
      {"Acde", "P.nn"},
      {"A c64 t1234", "P nL. k###."},
      {"A c+4. d-%30", "P nnLL nnLLL"},
      // 'o', 'p', '*' and 'V' take the character after them, digit or not
      {"A oc *c Vx o5 p2", "P kk kk kk k# k#"},
      {"A !-5 !12 @3 #4 v15 ]2 [ L", "P kk# k## k# k# k## k# k k"},
      {"A & &8 r r2.", "P n nL n nLL"},
      {"c d", "n n"},
      {"K c d e", ";;;;;;;"},
      // an error stops the compile: what it never read has no class
      {"A c t x d", "P n k"},
      {"A c c% d", "P n nL"},
      {"A l4%8 c", "P kLL"},
  };
  for (const ClassCase& c : cases) {
    std::vector<std::string> lines = class_lines(analyse(source_of(c.mml)));
    ASSERT_GE(lines.size(), 3u) << c.mml;
    EXPECT_EQ(lines[2], c.classes) << c.mml;
  }
}

TEST(Analysis, GivesNoClassToLinesAfterAnErrorStop) {
  std::vector<std::string> lines = class_lines(analyse(source_of("A t\nA c d\n; note\nB c\n")));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "P k");
  EXPECT_EQ(lines[3], "");       // part A never got this far
  EXPECT_EQ(lines[4], ";;;;;;");  // a comment is a comment wherever the compile stopped
}

}  // namespace
}  // namespace zqd::test
