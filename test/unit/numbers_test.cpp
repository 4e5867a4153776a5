#include <gtest/gtest.h>

#include "support.hpp"

namespace zqd::test {
namespace {

// A number ends with its line: the digits before the end count, and the next
// line is a line of its own.
TEST(NumberReaders, StopAtTheEndOfTheLine) {
  EXPECT_EQ(compile_parts("A t12\nA 3c\n")[0], (Bytes{252, 12, 49, 24}));
  EXPECT_EQ(compile_parts("A ]\nA 5\n")[0], (Bytes{250, 0}));
  EXPECT_EQ(compile_parts("A c%2\nA 55\n")[0], (Bytes{49, 2}));
  EXPECT_EQ(compile_parts("A v1\nA 5\n")[0], (Bytes{247, 34}));
}

// Only 0 to 9 are digits; anything else ends a number where it stands.
TEST(NumberReaders, TakeOnlyPlainDigits) {
  expect_records({
      {"t1.5", {252, 1}},
      {"t1 5", {252, 1}},
      {"]+3", {250, 0}},
      {"v1-", {247, 34}},
      {"#0009", {253, 0}},  // three digits taken, the 9 passed over
  });
}

}  // namespace
}  // namespace zqd::test
