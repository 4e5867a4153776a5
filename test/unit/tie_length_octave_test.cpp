#include <gtest/gtest.h>

#include "support.hpp"

namespace zqd::test {
namespace {

TEST(Tie, WritesOneRecordWithTheNoteLengthGrammar) {
  expect_records({
      {"&", {249, 24}},
      {"l8&", {249, 12}},
      {"&4.", {249, 36}},
      {"&16.", {249, 9}},
      {"&1.", {249, 144}},
      {"&1.26.", {249, 9}},
      {"&3", {249, 32}},
      {"&32", {249, 3}},
      {"&6.", {249, 16}},
      {"&5", {249, 24}},
      {"&%200", {249, 200}},
      {"&%300", {249, 44}},
      {"&&", {249, 24, 249, 24}},
      {"c4&8", {49, 24, 249, 12}},
  });
}

// The default length that `form` sets, seen in the note that follows it.
TEST(DefaultLength, EveryFormTestsWhatTheFormBeforeItLookedAt) {
  struct Case {
    std::string form;
    int ticks;
  };
  const Case cases[] = {
      {"l4", 24},
      {"l4.", 36},
      {"l8", 12},
      {"l8.", 18},
      {"l1", 96},
      {"l1.", 144},
      {"l12", 8},
      {"l16", 6},
      {"l16.", 9},
      {"l2", 48},
      {"l2.", 72},
      {"l32", 3},
      {"l6", 16},
      {"l%0", 0},
      {"l%50", 50},
      {"l%300", 44},
      {"l%1000", 100},
      // all forms run in turn, each on the last character looked at
      {"l48", 12},
      {"l24", 48},
      {"l48.", 12},
      {"l162", 48},
      {"l6%", 16},
      {"l4.%", 36},
      {"l12.%", 8},
      {"l1.2", 8},
      {"l4.8", 36},
      // a lone 3 sets 32 ticks and looks ahead like the other forms
      {"l3", 32},
      {"l3.", 32},
      {"l36", 16},
      // nothing recognised leaves the default length alone
      {"l", 24},
      {"l5", 24},
      {"l0", 24},
      {"l7", 24},
      {"l9", 24},
      {"l.", 24},
      {"l-", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(part_a_records(c.form + " c"), (Bytes{49, static_cast<std::uint8_t>(c.ticks)}));
  }
}

TEST(DefaultLength, AppliesToNotesRestsAndTiesAndWritesNothing) {
  expect_records({
      {"l8", {}},
      {"l8 r&c", {128, 12, 249, 12, 49, 12}},
      {"l8 lc", {49, 12}},          // 'l' without a length changes nothing; the c is a note
      {"l8c4c", {49, 24, 49, 12}},  // the 8 is passed over, not the c
      {"l16.c", {49, 9}},
  });
}

TEST(Octave, SetRaiseAndLower) {
  expect_records({
      {"o5c", {61, 24}},
      {"o0c", {1, 24}},
      {"o9c", {85, 24}},   // 8 and 9 give octave 7
      {"o10c", {13, 24}},  // octave 1; the 0 is passed over
      {"ocd", {3, 24}},    // octave 0, and the c is taken as its digit
      {"o-c", {1, 24}},
      {">c", {61, 24}},
      {"<c", {37, 24}},
      {">>>>c", {85, 24}},
      {"o7>c", {85, 24}},
      {"o0<c", {1, 24}},
      {"o0<<>c", {13, 24}},
  });
  EXPECT_EQ(compile_parts("A o\nA c\n")[0], (Bytes{1, 24}));  // 'o' at the end of a line
}

TEST(TieAndDefaultLength, ExplicitLengthNeedsANumber) {
  const ErrorCase cases[] = {
      {"A &%", 3, 5, "'&%' needs a number of 1 to 3 digits, found end of line"},
      {"A &%x", 3, 5, "'&%' needs a number of 1 to 3 digits, found 'x'"},
      {"A l%", 3, 5, "'l%' needs a number of 1 to 3 digits, found end of line"},
      {"A l% 8", 3, 5, "'l%' needs a number of 1 to 3 digits, found ' '"},
      {"A l4%", 3, 5, "'%' must follow 'l' directly, but 'l4%' has a length before it"},
      {"A l1%", 3, 5, "'%' must follow 'l' directly, but 'l1%' has a length before it"},
      {"A l1.%", 3, 6, "'%' must follow 'l' directly, but 'l1.%' has a length before it"},
      {"A l12%", 3, 6, "'%' must follow 'l' directly, but 'l12%' has a length before it"},
      {"A l3%", 3, 5, "'%' must follow 'l' directly, but 'l3%' has a length before it"},
      {"l%", 3, 3, "'l%' needs a number of 1 to 3 digits, found end of line (part A)"},
  };
  for (const ErrorCase& c : cases) expect_error(c);
}

}  // namespace
}  // namespace zqd::test
