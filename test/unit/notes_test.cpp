#include <gtest/gtest.h>

#include "support.hpp"

namespace zqd::test {
namespace {

TEST(Notes, PitchFromLetterAccidentalAndOctave) {
  expect_records({
      {"c", {49, 24}},
      {"d", {51, 24}},
      {"e", {53, 24}},
      {"f", {54, 24}},
      {"g", {56, 24}},
      {"a", {58, 24}},
      {"b", {60, 24}},
      {"c+4", {50, 24}},
      {"c-", {48, 24}},  // the b of octave 3
      {"b+", {61, 24}},  // the c of octave 5
      {"e+f-", {54, 24, 53, 24}},
      {"o0c-d-", {1, 24, 3, 24}},  // a flat in octave 0 is taken and ignored
      {"o0c", {1, 24}},
      {"o7b+", {97, 24}},
      {"c+-4", {50, 24}},  // one accidental only; the - and 4 are passed over
      {"c++", {50, 24}},
  });
}

TEST(Notes, LengthSuffix) {
  expect_records({
      {"c1", {49, 96}},
      {"c1.", {49, 144}},
      {"c12", {49, 8}},
      {"c16", {49, 6}},
      {"c16.", {49, 9}},
      {"c2", {49, 48}},
      {"c2.", {49, 72}},
      {"c3", {49, 32}},
      {"c32", {49, 3}},
      {"c4", {49, 24}},
      {"c4.", {49, 36}},
      {"c6", {49, 16}},
      {"c8", {49, 12}},
      {"c8.", {49, 18}},
      {"c+8.", {50, 18}},
      // the three tests after 1 run one after the other
      {"c1.2", {49, 8}},
      {"c1.6", {49, 6}},
      {"c126", {49, 6}},
      {"c1.26", {49, 6}},
      {"c1.6.", {49, 9}},
      {"c126.", {49, 9}},
      {"c1.26.", {49, 9}},
      {"c12.", {49, 8}},
      // what the suffix does not take is passed over
      {"c4..", {49, 36}},
      {"c.", {49, 24}},
      {"c 4", {49, 24}},
      {"c6.", {49, 16}},
      {"c64", {49, 16}},
      {"c24", {49, 48}},
      {"c5", {49, 24}},
      {"c7", {49, 24}},
      {"c9", {49, 24}},
      {"c0", {49, 24}},
      {"c3.", {49, 32}},
  });
}

TEST(Notes, ExplicitLength) {
  expect_records({
      {"c%100", {49, 100}},
      {"c%300", {49, 44}},    // the low 8 bits
      {"c%1000", {49, 100}},  // a fourth digit is passed over
      {"c%0", {49, 0}},
      {"c%007", {49, 7}},
      {"c%5x", {49, 5}},
      {"c+%5", {50, 5}},
      {"r%12", {128, 12}},
  });
}

TEST(Rests, TakeTheSameSuffixButNoAccidental) {
  expect_records({
      {"r", {128, 24}},
      {"r8", {128, 12}},
      {"r16.", {128, 9}},
      {"r+8", {128, 24}},  // the + and 8 are passed over
      {"o7r", {128, 24}},  // a rest has no octave
  });
}

TEST(Notes, ExplicitLengthsDoNotChangeTheDefault) {
  expect_records({
      {"c2c", {49, 48, 49, 24}},
      {"l8 c c4 c", {49, 12, 49, 24, 49, 12}},
      {"c%99r", {49, 99, 128, 24}},
  });
  // a note at the end of a line reads nothing of the next one
  EXPECT_EQ(compile_parts("A c\nA 4\n")[0], (Bytes{49, 24}));
}

TEST(Notes, ExplicitLengthNeedsANumber) {
  const ErrorCase cases[] = {
      {"A c%", 3, 5, "'c%' needs a number of 1 to 3 digits, found end of line"},
      {"A c%x", 3, 5, "'c%' needs a number of 1 to 3 digits, found 'x'"},
      {"A c+% 5", 3, 6, "'c+%' needs a number of 1 to 3 digits, found ' '"},
      {"A c\nA r%-1", 4, 5, "'r%' needs a number of 1 to 3 digits, found '-'"},
      {"r%", 3, 3, "'r%' needs a number of 1 to 3 digits, found end of line (part A)"},
  };
  for (const ErrorCase& c : cases) expect_error(c);
}

}  // namespace
}  // namespace zqd::test
