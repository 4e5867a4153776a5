#include "zqd/diagnostic.hpp"

#include "text/format.hpp"
#include "zqd/ground.hpp"
#include "zqd/warnings.hpp"

namespace zqd {

std::string format_diagnostic(std::string_view file_name, const Diagnostic& diagnostic) {
  std::string out(file_name);
  if (diagnostic.line > 0) {
    out += ':' + std::to_string(diagnostic.line) + ':' + std::to_string(diagnostic.first_column);
  }
  out += diagnostic.severity == Severity::error ? ": error: " : ": warning: ";
  out += diagnostic.message;
  if (std::string label = part_label(diagnostic); !label.empty()) out += " (" + label + ")";
  // a warning's code is its name, even once -Werror has made it an error
  if (find_warning(diagnostic.code)) {
    out += diagnostic.severity == Severity::error ? " [-Werror=" : " [-W";
    out += diagnostic.code + ']';
  }
  return out;
}

std::string part_label(const Diagnostic& diagnostic) {
  if (!diagnostic.every_part || !diagnostic.part || diagnostic.severity != Severity::error)
    return "";
  return std::string("part ") + part_letter(*diagnostic.part);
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
