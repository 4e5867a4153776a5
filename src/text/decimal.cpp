#include "text/decimal.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace zqd::text {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skip_digits(std::string_view s, std::size_t i) {
  while (i < s.size() && is_digit(s[i])) ++i;
  return i;
}

// Where the exponent ends, or `at` itself when "e" is not followed by one.
std::size_t exponent_end(std::string_view s, std::size_t at) {
  if (at >= s.size() || (s[at] != 'e' && s[at] != 'E')) return at;
  std::size_t i = at + 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t end = skip_digits(s, i);
  return end > i ? end : at;
}

// The power of ten of a number's leading digit, in the same units as its
// exponent. Used only to tell an overflow from an underflow.
long decimal_magnitude(std::string_view number) {
  long magnitude = 0;
  long exponent = 0;
  bool seen_point = false;
  bool seen_nonzero = false;
  std::size_t i = 0;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    char c = number[i];
    if (c == '.') {
      seen_point = true;
    } else if (!seen_nonzero && c == '0') {
      if (seen_point) --magnitude;
    } else {
      if (!seen_point) ++magnitude;
      seen_nonzero = true;
    }
  }
  if (i < number.size()) {
    bool negative = i + 1 < number.size() && number[i + 1] == '-';
    for (++i; i < number.size(); ++i) {
      if (is_digit(number[i]) && exponent < 100000) exponent = exponent * 10 + (number[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent;
}

}  // namespace

double decimal_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::size_t start = i;
  std::size_t end = skip_digits(text, start);
  bool has_digits = end > start;
  if (end < text.size() && text[end] == '.') {
    std::size_t fraction_end = skip_digits(text, end + 1);
    has_digits = has_digits || fraction_end > end + 1;
    end = fraction_end;
  }
  if (!has_digits) return 0.0;
  end = exponent_end(text, end);

  std::string_view number = text.substr(start, end - start);
  double value = 0.0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  bool out_of_range = ec == std::errc::result_out_of_range;
#else
  // a library without from_chars for doubles (the WebAssembly build's):
  // strtod reads the same grammar, and the text has no sign or blanks left
  std::string copy(number);
  errno = 0;
  value = std::strtod(copy.c_str(), nullptr);
  bool out_of_range = errno == ERANGE;
#endif
  if (out_of_range) {
    value = decimal_magnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::uint8_t timer_b_byte(std::string_view line) {
  double truncated = std::trunc(decimal_value(line));
  std::int16_t value = std::numeric_limits<std::int16_t>::min();
  if (truncated >= -32768.0 && truncated <= 32767.0) value = static_cast<std::int16_t>(truncated);
  return static_cast<std::uint8_t>(value);
}

}  // namespace zqd::text
