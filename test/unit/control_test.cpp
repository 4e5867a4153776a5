#include <gtest/gtest.h>

#include "support.hpp"

namespace zqd::test {
namespace {

TEST(Control, Records) {
  expect_records({
      // tempo and voice: 1 to 3 digits, low 8 bits
      {"t120", {252, 120}},
      {"t300", {252, 44}},
      {"t0", {252, 0}},
      {"t007", {252, 7}},
      {"t1234", {252, 123}},  // the 4 is passed over
      {"t120c", {252, 120, 49, 24}},
      {"@32", {255, 32}},
      {"@256", {255, 0}},
      {"@999", {255, 231}},
      {"#5", {253, 5}},
      {"#300", {253, 44}},
      // volume: 1 or 2 digits, capped at 15, written as 36 - 2 * volume
      {"v0", {247, 36}},
      {"v7", {247, 22}},
      {"v14", {247, 8}},
      {"v15", {247, 6}},
      {"v99", {247, 6}},
      {"v123", {247, 12}},
      // pan: one digit, capped at 3, in the top two bits
      {"p0", {248, 0}},
      {"p1", {248, 64}},
      {"p2", {248, 128}},
      {"p3", {248, 192}},
      {"p9", {248, 192}},
      {"p12", {248, 64}},
      // switches: one digit, capped at 1
      {"*0", {245, 0}},
      {"*1", {245, 1}},
      {"*5", {245, 1}},
      {"V0", {243, 0}},
      {"V9c", {243, 1, 49, 24}},
      // loops: ']' takes 0 to 3 digits and no count is 0
      {"[", {251, 0}},
      {"[c", {251, 0, 49, 24}},
      {"]", {250, 0}},
      {"]3", {250, 3}},
      {"]256", {250, 0}},
      {"]12x", {250, 12}},
      {"]c", {250, 0, 49, 24}},
      // pitch bend: an optional '-', then 1 or 2 digits
      {"!5", {246, 5}},
      {"!-5", {242, 5}},
      {"!-12", {242, 12}},
      {"!123", {246, 12}},
      {"L", {244, 0}},
      {"Lc", {244, 0, 49, 24}},
  });
}

TEST(Control, MissingNumbersStopTheCompile) {
  const ErrorCase cases[] = {
      {"A t", 3, 4, "'t' needs a number of 1 to 3 digits, found end of line"},
      {"A c t 120", 3, 6, "'t' needs a number of 1 to 3 digits, found ' '"},
      {"A t-5", 3, 4, "'t' needs a number of 1 to 3 digits, found '-'"},
      {"A @x", 3, 4, "'@' needs a number of 1 to 3 digits, found 'x'"},
      {"A #", 3, 4, "'#' needs a number of 1 to 3 digits, found end of line"},
      {"A v", 3, 4, "'v' needs a number of 1 or 2 digits, found end of line"},
      {"A v\t5", 3, 4, "'v' needs a number of 1 or 2 digits, found a tab"},
      {"A !", 3, 4, "'!' needs a number of 1 or 2 digits, found end of line"},
      {"A !+5", 3, 4, "'!' needs a number of 1 or 2 digits, found '+'"},
      {"A !-", 3, 5, "'!-' needs a number of 1 or 2 digits, found end of line"},
      {"A !-x", 3, 5, "'!-' needs a number of 1 or 2 digits, found 'x'"},
      {"A p", 3, 4, "'p' needs a digit, found end of line"},
      {"A px", 3, 4, "'p' needs a digit, found 'x'"},
      {"A c\nB d\n\nt", 6, 2, "'t' needs a number of 1 to 3 digits, found end of line (part A)"},
      // the passes run part by part, so part A's error is met first
      {"B t\nA @", 4, 4, "'@' needs a number of 1 to 3 digits, found end of line"},
  };
  for (const ErrorCase& c : cases) expect_error(c);
}

TEST(Switches, NonDigitIsWarnedAboutAndTakenAsZero) {
  struct Case {
    std::string mml;
    Bytes part_a;
    std::string console;
    ExpectedDiagnostic warning;
  };
  const std::string lost = "which is taken as the value 0 and not compiled [-Wswitch-digit]";
  std::string ten_errors;
  for (int i = 0; i < 10; ++i) ten_errors += "error\n";
  const Case cases[] = {
      {"A *c d",
       {245, 0, 51, 24},
       "error\n",
       {Severity::warning, 3, 4, "'*' needs a digit, found 'c', " + lost}},
      {"A V",
       {243, 0},
       "error\n",
       {Severity::warning, 3, 4, "'V' needs a digit, found end of line [-Wswitch-digit]"}},
      // a line in every part prints "error" in every pass but is warned about once
      {"V ",
       {243, 0},
       ten_errors,
       {Severity::warning, 3, 2, "'V' needs a digit, found ' ', " + lost}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mml);
    Outcome outcome = compile(source_of(c.mml));
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(part_streams(outcome.song)[0], c.part_a);
    EXPECT_EQ(outcome.console, c.console);
    ASSERT_EQ(outcome.diagnostics.size(), 1u);
    expect_diagnostic(outcome.diagnostics[0], c.warning);
  }
}

}  // namespace
}  // namespace zqd::test
