// The decimal conversion of the timer B line.
#pragma once

#include <cstdint>
#include <string_view>

namespace zqd::text {

// The number at the start of the text: spaces and tabs skipped, then an
// optional sign, digits, an optional point and fraction and an optional
// exponent. Nothing looser is read (no hex, no "inf" or "nan"); text that does
// not begin with a number gives 0.
double decimal_value(std::string_view text);

// The timer B byte of a source line: its decimal value truncated toward zero
// to a signed 16-bit number (anything outside that range gives -32768), of
// which the low 8 bits are kept.
std::uint8_t timer_b_byte(std::string_view line);

}  // namespace zqd::text
