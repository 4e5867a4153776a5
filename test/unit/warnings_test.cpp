// The warnings for likely mistakes: each one's name, range and part, from a
// small source that shows it, and that none changes the song file.
#include <gtest/gtest.h>

#include "support.hpp"

namespace zqd::test {
namespace {

// One warning as the table below states it: `first` and `last` are columns counted from 1, both
// inside the range. The message is left out, so a change of wording doesn't fail these cases.
struct Expected {
  std::string code;
  std::size_t line, first, last;
  std::optional<std::size_t> part;  // none for a line for every part
};

// Compiles with every warning on and keeps the order in which they come, which the callers compare
// too. The source must compile without an error.
std::vector<Expected> warnings_of(const std::string& source) {
  Outcome outcome = compile(source, CompileOptions{.warnings = WarningSet::all()});
  EXPECT_TRUE(outcome.ok) << source;
  std::vector<Expected> found;
  for (const Diagnostic& d : outcome.diagnostics) {
    // Expected has no severity, so it is checked here, before it is dropped.
    EXPECT_EQ(d.severity, Severity::warning);
    found.push_back({d.code, d.line, d.first_column, d.last_column, d.part});
  }
  return found;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Expected. A part of -1 in the output stands for a line for every part.
void PrintTo(const Expected& e, std::ostream* out) {
  *out << e.code << " " << e.line << ":" << e.first << "-" << e.last << " part "
       << (e.part ? static_cast<int>(*e.part) : -1);
}

// EXPECT_EQ on the vectors needs this to compare their elements.
bool operator==(const Expected& a, const Expected& b) {
  return a.code == b.code && a.line == b.line && a.first == b.first && a.last == b.last &&
         a.part == b.part;
}

TEST(Warnings, NameRangeAndPart) {
  const std::optional<std::size_t> every;  // a line for every part
  struct Case {
    std::string mml;
    std::vector<Expected> warnings;
  };
  const Case cases[] = {
      {"Acde", {{"column-two", 3, 2, 2, 0}}},
      {"A cde", {}},
      {"B oc", {{"swallowed", 3, 4, 4, 1}}},
      {"A o>c", {{"swallowed", 3, 4, 4, 0}}},
      {"A c64", {{"surplus-digit", 3, 5, 5, 0}}},
      {"A t1234 !123", {{"surplus-digit", 3, 7, 7, 0}, {"surplus-digit", 3, 12, 12, 0}}},
      {"A o10", {{"surplus-digit", 3, 5, 5, 0}}},
      {"A c%300", {{"wrapped", 3, 3, 7, 0}}},
      {"A @300 t300 #256",
       {{"wrapped", 3, 3, 6, 0}, {"wrapped", 3, 8, 11, 0}, {"wrapped", 3, 13, 16, 0}}},
      {"A v16 p7 o9 *5",
       {{"wrapped", 3, 3, 5, 0},
        {"wrapped", 3, 7, 8, 0},
        {"wrapped", 3, 10, 11, 0},
        {"wrapped", 3, 13, 14, 0}}},
      {"A l5", {{"no-length", 3, 3, 3, 0}}},
      {"A l.", {{"no-length", 3, 3, 3, 0}}},
      {"A l", {{"no-length", 3, 3, 3, 0}}},
      {"A l48 l36", {{"length-reads-on", 3, 3, 5, 0}, {"length-reads-on", 3, 7, 9, 0}}},
      {"A l4 l16 l8.", {}},
      {"A [c]2 ]", {{"unmatched-loop", 3, 8, 8, 0}}},
      {"C [c", {{"unmatched-loop", 3, 3, 3, 2}}},
      {"A p0", {{"silent-pan", 3, 3, 4, 0}}},
      {"> c", {{"every-part-octave", 3, 1, 1, every}}},
      {"A >c", {}},
      {"K c", {{"ignored-line", 3, 1, 1, every}}},
      {"; a comment\nZ", {{"ignored-line", 4, 1, 1, every}}},
      {"A c1\nB c2", {{"part-length", 4, 1, 1, 1}}},
      {"A [c1]2\nB c1 c1", {}},  // loops unrolled
      {"A c1\nB", {}},           // empty parts are left out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mml);
    EXPECT_EQ(warnings_of(source_of(c.mml)), c.warnings);
  }
}

// The source is put together here because source_of() fixes the timer B line at 100. With no MML
// behind it, the wrapped number is the only thing to warn about.
TEST(Warnings, TimerBOutsideAByteIsWrapped) {
  for (const char* timer_b : {"300", "-1"}) {
    SCOPED_TRACE(timer_b);
    auto found = warnings_of(std::string("T\n") + timer_b + "\n");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].code, "wrapped");
    EXPECT_EQ(found[0].line, 2u);
  }
}

// A bar is 96 ticks, the length of c1, so c1 c1 c4 is 96 + 96 + 24 = 216 ticks, or 2 bars 24
// ticks. The nested loops give 255 * 255 * 255 = 16581375 ticks, which is 172722 bars and 63
// ticks.
TEST(Warnings, SayHowLongEachPartIs) {
  struct Case {
    std::string mml;
    std::string message;
  };
  const Case cases[] = {
      {"A c1 c1 c4\nB c1", "part B lasts 1 bar (96 ticks), but part A 2 bars 24 ticks (216 ticks)"},
      // a ']0' plays twice and ends the part; what follows it takes no time
      {"A [c1]0 c1 c1\nB c1", "part B lasts 1 bar (96 ticks), but part A 2 bars (192 ticks)"},
      // loops multiply as they nest, with no cap on how long the song grows
      {"A [[[c%1]255]255]255\nB c1",
       "part B lasts 1 bar (96 ticks), but part A 172722 bars 63 ticks (16581375 ticks)"},
      // a tie sounds a note of no length
      {"A c%0 &1\nB c2", "part B lasts 48 ticks, but part A 1 bar (96 ticks)"},
  };
  for (const Case& c : cases) {
    Outcome outcome = compile(source_of(c.mml), CompileOptions{.warnings = WarningSet::all()});
    // An assertion, not an expectation, since the next line reads the first element.
    ASSERT_EQ(outcome.diagnostics.size(), 1u) << c.mml;
    EXPECT_EQ(outcome.diagnostics[0].message, c.message) << c.mml;
  }
}

// The line is compiled for each part in turn, yet the digit passed over is reported once, and
// without a part, as no single one owns the line.
TEST(Warnings, ALineForEveryPartIsWarnedAboutOnce) {
  auto found = warnings_of(source_of("c64"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].part, std::nullopt);
}

// The sources are full of mistakes, so that warnings are really raised while the song bytes and
// the console text are compared with those of a compile without options.
TEST(Warnings, NeverChangeTheSongFile) {
  for (const char* mml : {"Acde oc c64 t300 l48 [c p0", "> c < v16 ]", "K c\nA c1\nB c2"}) {
    SCOPED_TRACE(mml);
    Outcome plain = compile(source_of(mml));
    Outcome warned = compile(source_of(mml), CompileOptions{.warnings = WarningSet::all()});
    EXPECT_EQ(plain.song, warned.song);
    EXPECT_EQ(plain.console, warned.console);
  }
}

// These are mistakes that the full set reports, so an empty list shows that the default options
// ask for no warnings.
TEST(Warnings, AreNotLookedForUnlessAsked) {
  Outcome outcome = compile(source_of("Acde oc c64"));
  EXPECT_TRUE(outcome.diagnostics.empty());
}

TEST(Warnings, OnlyThoseAskedForAreGiven) {
  struct Case {
    WarningSet asked;
    std::vector<std::string> codes;
  };
  // The source holds three mistakes, in column order: a command in column two, a c swallowed by
  // the o, and a '*' without its digit. Each case lists the codes that are left once the set has
  // been applied.
  const Case cases[] = {
      {WarningSet::defaults(), {"switch-digit"}},
      {{}, {}},  // the switch's console line stays, its warning goes
      {{Warning::column_two}, {"column-two"}},
      {{Warning::swallowed, Warning::switch_digit}, {"swallowed", "switch-digit"}},
  };
  for (const Case& c : cases) {
    Outcome outcome = compile(source_of("Acde oc *x"), CompileOptions{.warnings = c.asked});
    std::vector<std::string> codes;
    for (const Diagnostic& d : outcome.diagnostics) codes.push_back(d.code);
    EXPECT_EQ(codes, c.codes);
    // The console line must be there whichever warnings were asked for, even none.
    EXPECT_EQ(outcome.console, "error\n");
  }
}

// A diagnostic reduced to its code and where it starts, for the tests of order and of the limit
// for each code.
struct Placed {
  std::string code;
  std::size_t line, first;
  std::string message;  // only where the case looks at it
  bool operator==(const Placed&) const = default;
};

void PrintTo(const Placed& p, std::ostream* out) {
  *out << p.code << " " << p.line << ":" << p.first << " " << p.message;
}

// At most `most` diagnostics of each code are kept, and a message is filled in just for the code
// `message_of`, so the tables needn't spell out the others. Success isn't checked, because one
// case holds an error.
std::vector<Placed> placed(const std::string& source, std::size_t most,
                           const std::string& message_of = "") {
  CompileOptions options{.warnings = WarningSet::all(), .most_of_each_code = most};
  std::vector<Placed> found;
  // The loop binds to a member of the returned Outcome, which keeps the whole temporary alive
  // until the loop ends.
  for (const Diagnostic& d : compile(source, options).diagnostics)
    found.push_back({d.code, d.line, d.first_column, d.code == message_of ? d.message : ""});
  return found;
}

// the passes meet them part by part, and part-level ones come at a part's end
TEST(Diagnostics, ComeByLineThenColumn) {
  struct Case {
    std::string mml;
    std::vector<Placed> expected;
  };
  const Case cases[] = {
      {"Acde\nK c d e\nB oc d\nC *x e",
       {{"column-two", 3, 2, ""},
        {"ignored-line", 4, 1, ""},
        {"part-length", 5, 1, ""},
        {"swallowed", 5, 4, ""},
        {"part-length", 6, 1, ""},
        {"switch-digit", 6, 4, ""}}},
      {"A t\nK", {{"missing-number", 3, 4, ""}, {"ignored-line", 4, 1, ""}}},
      {"B [c\nA c64",
       {{"unmatched-loop", 3, 3, ""}, {"part-length", 4, 1, ""}, {"surplus-digit", 4, 5, ""}}},
      // at one place, in the order they were met
      {"A ]300", {{"unmatched-loop", 3, 3, ""}, {"wrapped", 3, 3, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mml);
    // The limit of 100 is far above what a case raises, so nothing is folded into a count here.
    EXPECT_EQ(placed(source_of(c.mml), 100), c.expected);
  }
}

TEST(Diagnostics, KeepTheFirstOfEachCodeAndCountTheRest) {
  // pass B meets line 4 after pass A has met line 5: the first by place are kept
  EXPECT_EQ(placed(source_of("A c64\nB c64\nA c64 c64\nK\nK"), 2, "surplus-digit"),
            (std::vector<Placed>{{"surplus-digit", 3, 5, "'4' is passed over after 'c6'"},
                                 {"part-length", 4, 1, ""},
                                 {"surplus-digit", 4, 5, "'4' is passed over after 'c6'"},
                                 {"surplus-digit", 5, 5, "and 2 more like this"},
                                 {"ignored-line", 6, 1, ""},
                                 {"ignored-line", 7, 1, ""}}));
  std::string many;
  for (int i = 0; i < 1234; ++i) many += "K\n";
  // A limit of 0 keeps none of them: the count alone stands at the place of the first, with a
  // comma between the thousands.
  EXPECT_EQ(placed(source_of(many), 0, "ignored-line"),
            (std::vector<Placed>{{"ignored-line", 3, 1, "and 1,234 more like this"}}));
}

}  // namespace
}  // namespace zqd::test
