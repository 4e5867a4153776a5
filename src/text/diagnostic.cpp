#include "text/diagnostic.hpp"

#include <cstdio>

namespace zqd {

std::string format_diagnostic(std::string_view file_name, const Diagnostic& diagnostic) {
  std::string out(file_name);
  if (diagnostic.line > 0) {
    out += ':' + std::to_string(diagnostic.line) + ':' + std::to_string(diagnostic.column);
  }
  out += diagnostic.severity == Severity::error ? ": error: " : ": warning: ";
  out += diagnostic.message;
  return out;
}

std::string describe_character(char c) {
  if (c == '\0') return "end of line";
  if (c == '\t') return "a tab";
  auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte >= 0x7f) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02x", byte);
    return hex;
  }
  return std::string("'") + c + "'";
}

}  // namespace zqd
