// What an observer of the compile is told: each command, where it stands,
// the record it wrote, and the octave and default length in effect after it.
#include <gtest/gtest.h>

#include "support.hpp"

namespace zqd::test {
namespace {

struct Seen {
  std::size_t part;
  bool every_part;
  std::size_t line, first, last;
  char command;
  int record_offset;  // -1 when it wrote none
  int code, parameter;
  int octave, length;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* out) {
  *out << "part " << s.part << (s.every_part ? "*" : "") << " " << s.line << ":" << s.first << "-"
       << s.last << " '" << s.command << "' @" << s.record_offset << " [" << s.code << ","
       << s.parameter << "] o" << s.octave << " l" << s.length;
}

class Recorder : public CompileObserver {
 public:
  void command(const CompiledCommand& c) override {
    seen.push_back({c.part, c.every_part, c.line, c.first_column, c.last_column, c.command,
                    c.wrote_record ? static_cast<int>(c.record_offset) : -1,
                    c.wrote_record ? c.code : -1, c.wrote_record ? c.parameter : -1, c.octave,
                    c.default_length});
  }
  std::vector<Seen> seen;
};

TEST(Observer, ReportsEachCommandWithItsPlaceRecordAndState) {
  // the title "test" puts part A at 29
  Recorder recorder;
  Outcome outcome = compile(source_of("A o5 c8 l16 t120\nd>\n; a comment\nB e%7 &\n"), &recorder);
  ASSERT_TRUE(outcome.ok);
  const std::vector<Seen> expected = {
      // pass A; l16 is a sixteenth, 6 ticks
      {0, false, 3, 1, 2, 'A', -1, -1, -1, 4, 24},  // the letter and the blank behind it
      {0, false, 3, 3, 4, 'o', -1, -1, -1, 5, 24},
      {0, false, 3, 6, 7, 'c', 29, 61, 12, 5, 24},
      {0, false, 3, 9, 11, 'l', -1, -1, -1, 5, 6},
      {0, false, 3, 13, 16, 't', 31, 252, 120, 5, 6},
      {0, true, 4, 1, 1, 'd', 33, 63, 6, 5, 6},
      {0, true, 4, 2, 2, '>', -1, -1, -1, 6, 6},
      // pass B: the line for every part again, an octave up, then B's own
      {1, true, 4, 1, 1, 'd', 37, 75, 6, 6, 6},
      {1, true, 4, 2, 2, '>', -1, -1, -1, 7, 6},
      {1, false, 6, 1, 2, 'B', -1, -1, -1, 7, 6},
      {1, false, 6, 3, 5, 'e', 39, 89, 7, 7, 6},
      {1, false, 6, 7, 7, '&', 41, 249, 6, 7, 6},
      // pass C: '>' stops at octave 7
      {2, true, 4, 1, 1, 'd', 45, 87, 6, 7, 6},
      {2, true, 4, 2, 2, '>', -1, -1, -1, 7, 6},
  };
  ASSERT_GE(recorder.seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(recorder.seen[i], expected[i]) << i;
  EXPECT_EQ(recorder.seen.size(), expected.size() + 2 * 7);  // passes D to J: 'd' and '>'
}

TEST(Observer, CountsLinesAcrossCarriageReturnsAndLinesOfEveryPart) {
  Recorder recorder;
  // a CR LF line end is one line end; the last line has no LF
  Outcome outcome = compile("t\r\n1\r\n\r\nJ c\r\nr", &recorder);
  ASSERT_TRUE(outcome.ok);
  std::vector<std::size_t> lines;
  for (const Seen& s : recorder.seen) lines.push_back(s.line);
  // the 'r' for every part in each pass, and J's letter and note in the last
  std::vector<std::size_t> expected(9, 5);
  expected.insert(expected.end(), {4, 4, 5});
  EXPECT_EQ(lines, expected);
}

TEST(Observer, ChangesNoByte) {
  const std::string source = source_of("A o5 c8 l16 [d e]3 t120\ncd\nB *x e%7 &\n");
  Recorder recorder;
  Outcome observed = compile(source, &recorder);
  Outcome plain = compile(source);
  EXPECT_EQ(observed.song, plain.song);
  EXPECT_EQ(observed.console, plain.console);
  EXPECT_EQ(observed.diagnostics.size(), plain.diagnostics.size());
}

// Every diagnostic carries a stable code, its range and the part it is about.
TEST(Diagnostics, CarryCodeRangeAndPart) {
  struct Case {
    std::string source;
    Severity severity;
    std::string code;
    std::size_t line, first, last;
    std::optional<std::size_t> part;
    bool every_part;
  };
  const std::optional<std::size_t> none;
  const Case cases[] = {
      {source_of("A t"), Severity::error, "missing-number", 3, 4, 4, 0, false},
      {source_of("B c%x"), Severity::error, "missing-number", 3, 5, 5, 1, false},
      {source_of("t x"), Severity::error, "missing-number", 3, 2, 2, 0, true},
      {source_of("A px"), Severity::error, "missing-digit", 3, 4, 4, 0, false},
      {source_of("C l4%5"), Severity::error, "percent-after-length", 3, 5, 5, 2, false},
      {source_of("D *x"), Severity::warning, "switch-digit", 3, 4, 4, 3, false},
      // given once for a line in every part, and about no part in particular
      {source_of("Vx"), Severity::warning, "switch-digit", 3, 2, 2, none, true},
      {source_of("A " + std::string(40000, 'c')), Severity::error, "song-too-long", 3, 32756, 32756,
       0, false},
      {std::string(65491, 't') + "\n1\n", Severity::error, "song-too-long", 0, 0, 0, 9, false},
      {std::string(65511, 't') + "\n1\n", Severity::error, "title-too-long", 1, 1, 1, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.substr(0, 20));
    Outcome outcome = compile(c.source);
    ASSERT_EQ(outcome.diagnostics.size(), 1u);
    const Diagnostic& d = outcome.diagnostics[0];
    EXPECT_EQ(d.severity, c.severity);
    EXPECT_EQ(d.code, c.code);
    EXPECT_EQ(d.line, c.line);
    EXPECT_EQ(d.first_column, c.first);
    EXPECT_EQ(d.last_column, c.last);
    EXPECT_EQ(d.part, c.part);
    EXPECT_EQ(d.every_part, c.every_part);
  }
}

}  // namespace
}  // namespace zqd::test
