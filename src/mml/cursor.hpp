// The interpreter's place in a line, one character at a time.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/source_text.hpp"

namespace zqd::mml {

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A line ends at its LF, NUL or Ctrl-Z, so the cursor needs no length: the
// character it stands on is always there to be read, and every character
// after the end of the line reads as the end again.
class Cursor {
 public:
  explicit Cursor(const char* line = "") : line_(line), at_(line) {}

  char peek() const { return *at_; }
  // The character after this one, which must not be the end of the line.
  char peek_next() const { return at_[1]; }
  bool at_end() const { return text::is_line_end(*at_); }

  // Steps over the character here, which must not be the end of the line.
  void advance() { ++at_; }
  // Steps over the character here when it is `c`.
  bool take(char c) {
    if (*at_ != c) return false;
    ++at_;
    return true;
  }
  // Takes the character here, whatever it is, unless the line has ended.
  char take_any() {
    char c = *at_;
    if (!at_end()) ++at_;
    return c;
  }
  // Up to `most` digits from here, as a number; -1, and nothing taken, when
  // the character here is no digit.
  int digits(int most) {
    if (!is_digit(*at_)) return -1;
    int value = 0;
    for (int taken = 0; taken < most && is_digit(*at_); ++taken)
      value = value * 10 + (*at_++ - '0');
    return value;
  }

  const char* position() const { return at_; }
  void move_to(const char* position) { at_ = position; }
  // The 1-based column of a place in the line.
  std::size_t column_of(const char* position) const {
    return static_cast<std::size_t>(position - line_) + 1;
  }
  std::size_t column() const { return column_of(at_); }
  std::string_view text_from(const char* start) const {
    return {start, static_cast<std::size_t>(at_ - start)};
  }

 private:
  const char* line_;
  const char* at_;
};

}  // namespace zqd::mml
