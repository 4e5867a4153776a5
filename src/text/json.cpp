// The JSON the programs and the page write: strings that stay valid whatever
// bytes a source holds, and diagnostics.
#include "zqd/json.hpp"

#include "text/format.hpp"
#include "zqd/ground.hpp"

namespace zqd {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(at);
  // 0xc2 is the lowest lead taken: 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could
  // only start overlong forms of ASCII, so these give 0.
  std::size_t length = first >= 0xf0 && first <= 0xf4 ? 4
                       : first >= 0xe0                ? 3
                       : first >= 0xc2                ? 2
                                                      : 0;
  // A sequence cut off by the end of the text counts as none; testing this first keeps the loop
  // below inside the text.
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, since where char is signed a byte from 0x80 up would be negative and pass for a
    // control character below.
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += text::format("\\u%04x", c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (std::size_t length = utf8_length(text, i)) {
      out.append(text, i, length);
      // The loop's own ++i takes the last byte: a 3-byte sequence at 4 leaves i at 6, then 7.
      i += length - 1;
    } else {
      out += "\\ufffd";
    }
  }
  return out + '"';
}

std::string diagnostic_json(const Diagnostic& d) {
  // A known part wins over every_part, so an error in a line for every part still names the
  // letter; null stands unquoted.
  std::string part = d.part         ? json_string(std::string(1, part_letter(*d.part)))
                     : d.every_part ? "\"every part\""
                                    : "null";
  return "{\"severity\": " + json_string(d.severity == Severity::error ? "error" : "warning") +
         ", \"code\": " + json_string(d.code) + ", \"message\": " + json_string(d.message) +
         ", \"part\": " + part + ", \"label\": " + json_string(part_label(d)) +
         ", \"line\": " + std::to_string(d.line) +
         ", \"first_column\": " + std::to_string(d.first_column) +
         ", \"last_column\": " + std::to_string(d.last_column) + "}";
}

}  // namespace zqd
