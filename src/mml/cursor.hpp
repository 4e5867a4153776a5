// The interpreter's place in a line, one character at a time.
#pragma once

#include <bit>
#include <cstddef>

#include <string_view>

#include "text/source_text.hpp"

namespace zqd::mml {

constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Where a run of blanks, tabs, dots and digits from `at` ends, looked at 32
// or 16 bytes at a time, never reading at or past `readable_end`; it may stop
// short of the run's end, but never goes past it.
const char* skip_blank_blocks(const char* at, const char* readable_end);

// A line ends at its LF, NUL or Ctrl-Z, so the cursor needs no length: the
// character it stands on is always there to be read, and every character
// after the end of the line reads as the end again.
class Cursor {
 public:
  // Bytes up to `readable_end` may be read, past the end of the line too.
  explicit Cursor(const char* line = "", const char* readable_end = nullptr)
      : line_(line), at_(line), readable_end_(readable_end) {}

  char peek() const { return *at_; }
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

  // Steps over blanks, dots and digits a block at a time, as far as whole
  // blocks reach; the caller walks over what is left one by one.
  void skip_blanks_in_blocks() {
    if (readable_end_) at_ = skip_blank_blocks(at_, readable_end_);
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
  // From here to `end`, further along the line.
  std::string_view text_from_to(const char* end) const {
    return {at_, static_cast<std::size_t>(end - at_)};
  }

 private:
  const char* line_;
  const char* at_;
  const char* readable_end_;
};

}  // namespace zqd::mml
