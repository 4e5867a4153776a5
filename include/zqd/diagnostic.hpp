// What the compiler tells its user about a source.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zqd {

enum class Severity { warning, error };

// One message about the source. Lines and columns are 1-based byte columns
// of the line as the compiler reads it (carriage returns dropped); a line of
// 0 means the message is about the file as a whole.
struct Diagnostic {
  Severity severity = Severity::error;
  // a stable name for what went wrong: "missing-number", "song-too-long", or
  // the name of the warning it gives (zqd/warnings.hpp)
  std::string code;
  std::size_t line = 0;
  std::size_t first_column = 0;
  std::size_t last_column = 0;  // the last column the message is about
  std::string message;
  // the part (0 is A) whose pass met it; none when it is the same for every
  // part that compiles the line, or concerns no part
  std::optional<std::size_t> part;
  bool every_part = false;  // the line goes into every part
};

// "song.mml:3:7: error: message", the GNU form, without a line end. An error
// on a line for every part names the part whose pass met it. A warning ends
// in its option, "[-Wswallowed]", or "[-Werror=swallowed]" once made an error.
std::string format_diagnostic(std::string_view file_name, const Diagnostic& diagnostic);

// The part a diagnostic names after its message, the same for every reader:
// "part J" for an error on a line for every part (the pass that met it);
// "" for the rest, whose line or message says which part it is about.
std::string part_label(const Diagnostic& diagnostic);

// How a character found in the source is named in a message: 'x', or "end of
// line" past the last character, or its byte value when it does not print.
std::string describe_character(char c);

}  // namespace zqd
