#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "text/decimal.hpp"
#include "text/format.hpp"
#include "text/source_text.hpp"
#include "zqd/diagnostic.hpp"

namespace zqd::text {
namespace {

using namespace std::string_literals;

std::vector<std::string> lines_of(const std::string& raw) {
  LineReader reader(raw);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

TEST(LineReader, ReadsDosText) {
  struct Case {
    std::string raw;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\nb", {"a", "b"}},    // a last line without LF counts
      {"a\nb\n", {"a", "b"}},  // a final LF adds no empty line
      {"\n", {""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},  // CR LF reads as LF
      {"a\rb", {"ab"}},            // a lone CR is dropped
      {"a\r\r\nb", {"a\r", "b"}},  // CR CR reads as one ordinary CR
      {"a\r", {"a"}},
      {"a\r\n\x1a"
       "b\nc\n",
       {"a"}},  // nothing after Ctrl-Z is read
      {"ab\x1a\n", {"ab"}},
      {"a\0b\nc"s, {"a", "c"}},  // a NUL ends what is seen of the line
      {"\0abc\n"s, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.raw));
    EXPECT_EQ(lines_of(c.raw), c.lines);
  }
}

// Line ends, Ctrl-Z and CR are looked for 64 bytes at a time, 16 to a
// compare: each must count the same wherever it falls, on either side of
// every edge, in the last block cut short, and in a line that spans blocks.
TEST(LineReader, FindsLineEndsAndCtrlZOnEitherSideOfEveryBlockEdge) {
  const std::size_t size = 200;
  for (std::size_t at = 0; at < size; ++at) {
    for (char c : {'\x1a', '\n'}) {
      std::string raw(size, 'x');
      raw[at] = c;
      std::vector<std::size_t> lengths;
      for (const std::string& line : lines_of(raw)) lengths.push_back(line.size());
      std::vector<std::size_t> expected = {at};
      if (c == '\x1a' && at == 0) expected.clear();
      if (c == '\n' && at < size - 1) expected.push_back(size - 1 - at);
      EXPECT_EQ(lengths, expected) << (c == '\n' ? "LF" : "Ctrl-Z") << " at " << at;
    }
  }
}

TEST(LineSweep, SeesACarriageReturnAtEveryBlockEdge) {
  // one line from 0 to its LF at 130, with a CR at `at`: the CR is seen in
  // whichever block holds it, before or after the block the line began in
  for (std::size_t at : {0u, 15u, 16u, 62u, 63u, 64u, 65u, 127u, 128u, 129u}) {
    std::string raw(130, 'x');
    raw += "\nnext\n";
    raw[at] = '\r';
    LineSweep sweep(raw);
    LineSweep::RawLine line;
    ASSERT_TRUE(sweep.next(line));
    EXPECT_TRUE(line.has_cr) << "CR at " << at;
    EXPECT_EQ(line.stop - line.start, 130);
    ASSERT_TRUE(sweep.next(line));
    EXPECT_FALSE(line.has_cr) << "the line after a CR at " << at;
  }
}

TEST(TimerB, ConvertsTheDecimalNumberThatBeginsTheLine) {
  struct Case {
    std::string line;
    int byte;
  };
  const Case cases[] = {
      {"200", 200},
      {"200.9", 200},
      {"32", 32},
      {"300", 44},
      {"-1", 255},
      {"-129", 127},
      {"+5", 5},
      {" \t 32", 32},
      {"12abc", 12},
      {"", 0},
      {"abc", 0},
      {"0x1F", 0},
      {"2e2", 200},
      {"1.9E2", 190},
      {".5e1", 5},
      {"5.", 5},
      {".", 0},
      {"2e", 2},
      {"2e+", 2},
      {"inf", 0},
      {"nan", 0},
      {"-", 0},
      {"\v5", 0},
      {"40000", 0},
      {"32767", 255},
      {"-32768", 0},
      {"-32769", 0},
      {"1e400", 0},
      {"1e-400", 0},
      {"-0.9", 0},
      {"00000000000000000000000000000000000000000000000000000000000000000000000007", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(timer_b_byte(c.line), c.byte);
  }
}

TEST(TimerB, TellsAnOverflowFromAnUnderflow) {
  // a number too large or too small for a double still truncates the right way
  std::string huge = "1" + std::string(400, '0') + "e-5";
  std::string tiny = "0." + std::string(400, '0') + "1e5";
  EXPECT_EQ(timer_b_byte(huge), 0);  // -32768, as any out-of-range value
  EXPECT_EQ(decimal_value(huge), HUGE_VAL);
  EXPECT_EQ(decimal_value(tiny), 0.0);
  EXPECT_EQ(decimal_value("-1e999"), -HUGE_VAL);
}

TEST(Diagnostic, UsesTheGnuForm) {
  auto diagnostic = [](Severity severity, std::size_t line, std::size_t column, std::string message,
                       std::optional<std::size_t> part, bool every_part) {
    return Diagnostic{severity, "code", line, column, column, std::move(message), part, every_part};
  };
  struct Case {
    Diagnostic diagnostic;
    std::string line;
  };
  const Case cases[] = {
      {diagnostic(Severity::error, 3, 7, "'t' needs a number", 0, false),
       "song.mml:3:7: error: 't' needs a number"},
      {diagnostic(Severity::warning, 4, 1, "x", 1, false), "song.mml:4:1: warning: x"},
      {diagnostic(Severity::error, 0, 0, "too long", 9, false), "song.mml: error: too long"},
      // an error on a line for every part names the pass that met it
      {diagnostic(Severity::error, 3, 2, "'t' needs a number", 4, true),
       "song.mml:3:2: error: 't' needs a number (part E)"},
      {diagnostic(Severity::warning, 3, 2, "x", std::nullopt, true), "song.mml:3:2: warning: x"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_diagnostic("song.mml", c.diagnostic), c.line);
}

TEST(Format, KeepsTextOfAnyLength) {
  const std::string long_text(1000, 'x');
  EXPECT_EQ(format("%s!", long_text.c_str()), long_text + "!");
  EXPECT_EQ(format("%d ticks (%s)", 24, "4"), "24 ticks (4)");
  EXPECT_EQ(format("%s", ""), "");
}

TEST(Diagnostic, NamesTheCharacterFound) {
  EXPECT_EQ(describe_character('x'), "'x'");
  EXPECT_EQ(describe_character(' '), "' '");
  EXPECT_EQ(describe_character('\0'), "end of line");
  EXPECT_EQ(describe_character('\n'), "end of line");
  EXPECT_EQ(describe_character('\t'), "a tab");
  EXPECT_EQ(describe_character('\r'), "byte 0x0d");
  EXPECT_EQ(describe_character('\xe9'), "byte 0xe9");
}

}  // namespace
}  // namespace zqd::text
