#include "zqd/diagnostic.hpp"

#include "text/format.hpp"
#include "zqd/events.hpp"
#include "zqd/warnings.hpp"

namespace zqd {

std::string format_diagnostic(std::string_view file_name, const Diagnostic& diagnostic) {
  std::string out(file_name);
  if (diagnostic.line > 0) {
    out += ':' + std::to_string(diagnostic.line) + ':' + std::to_string(diagnostic.first_column);
  }
  out += diagnostic.severity == Severity::error ? ": error: " : ": warning: ";
  out += diagnostic.message;
  if (diagnostic.every_part && diagnostic.part && diagnostic.severity == Severity::error) {
    out += std::string(" (part ") + part_letter(*diagnostic.part) + ")";
  }
  // a warning's code is its name, even once -Werror has made it an error
  if (find_warning(diagnostic.code)) {
    out += diagnostic.severity == Severity::error ? " [-Werror=" : " [-W";
    out += diagnostic.code + ']';
  }
  return out;
}

std::string describe_character(char c) {
  // a line ends at its line feed, at a NUL and at the Ctrl-Z that ends the text
  if (c == '\0' || c == '\n' || c == '\x1a') return "end of line";
  if (c == '\t') return "a tab";
  auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte >= 0x7f) return text::format("byte 0x%02x", byte);
  return std::string("'") + c + "'";
}

}  // namespace zqd

namespace zqd {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(at);
  std::size_t length = first >= 0xf0 && first <= 0xf4 ? 4
                       : first >= 0xe0                ? 3
                       : first >= 0xc2                ? 2
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
  return length;
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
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
      i += length - 1;
    } else {
      out += "\\ufffd";
    }
  }
  return out + '"';
}

std::string diagnostic_json(const Diagnostic& d) {
  std::string part = d.part         ? json_string(std::string(1, part_letter(*d.part)))
                     : d.every_part ? "\"every part\""
                                    : "null";
  return "{\"severity\": " + json_string(d.severity == Severity::error ? "error" : "warning") +
         ", \"code\": " + json_string(d.code) + ", \"message\": " + json_string(d.message) +
         ", \"part\": " + part + ", \"line\": " + std::to_string(d.line) +
         ", \"first_column\": " + std::to_string(d.first_column) +
         ", \"last_column\": " + std::to_string(d.last_column) + "}";
}

}  // namespace zqd
