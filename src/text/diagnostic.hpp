// What the compiler tells its user: diagnostics and the console lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zqd {

enum class Severity { warning, error };

// One message about the source. Line and column are 1-based; a line of 0
// means the message is about the file as a whole.
struct Diagnostic {
  Severity severity = Severity::error;
  std::size_t line = 0;
  std::size_t column = 0;
  std::string message;
};

// "song.mml:3:7: error: message", the GNU form, without a line end.
std::string format_diagnostic(std::string_view file_name, const Diagnostic& diagnostic);

// How a character found in the source is named in a message: 'x', or "end of
// line" past the last character, or its byte value when it does not print.
std::string describe_character(char c);

}  // namespace zqd
