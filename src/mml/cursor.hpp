// The interpreter's place in a line, one character at a time.
#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
  // Bytes up to `readable_end` may be read, past the end of the line too.
  explicit Cursor(const char* line = "", const char* readable_end = nullptr)
      : line_(line), at_(line), readable_end_(readable_end) {}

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

  // Steps over blanks, dots and digits 16 at a time, as far as whole groups
  // of 16 reach; the caller walks over what is left one by one.
  void skip_blanks_in_groups() {
#if defined(__SSE2__)
    while (readable_end_ && readable_end_ - at_ >= 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_));
      // a digit is '0' to '9': below '0' + 10 once shifted to signed bytes
      __m128i from_zero = _mm_sub_epi8(bytes, _mm_set1_epi8('0' - 128));
      __m128i digit = _mm_cmplt_epi8(from_zero, _mm_set1_epi8(-128 + 10));
      __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
      __m128i dot = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
      auto passed =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(digit, blank), dot)));
      if (passed != 0xffff) {
        at_ += std::countr_one(passed);
        return;
      }
      at_ += 16;
    }
#endif
  }

  const char* position() const {
    return at_;
  }
  void move_to(const char* position) {
    at_ = position;
  }
  // The 1-based column of a place in the line.
  std::size_t column_of(const char* position) const {
    return static_cast<std::size_t>(position - line_) + 1;
  }
  std::size_t column() const {
    return column_of(at_);
  }
  std::string_view text_from(const char* start) const {
    return {start, static_cast<std::size_t>(at_ - start)};
  }

 private:
  const char* line_;
  const char* at_;
  const char* readable_end_;
};

}  // namespace zqd::mml
