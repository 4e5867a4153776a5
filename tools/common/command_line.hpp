// The programs' command lines, the GNU way: options anywhere among the
// operands, "--name", "--name=VALUE" and "--name VALUE", "-x", "-xVALUE" and
// "-x VALUE", and "--" to end the options, after which every argument is an
// operand even when it starts with '-'. A lone "-" is an operand (standard
// input, where a program reads it).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zqdtools {

struct Option {
  std::string_view long_name;  // "output", without the dashes; may be empty
  char short_name;             // 'o', or '\0' for none
  std::string_view value;      // the value's name in --help ("FILE"), "" for none
  std::string_view help;
};

struct ParsedOption {
  const Option* option;
  std::string value;
  bool is(const Option& other) const {
    return option->long_name == other.long_name && option->short_name == other.short_name;
  }
};

struct CommandLine {
  std::vector<ParsedOption> options;  // in the order given
  std::vector<std::string> operands;
  std::string error;  // empty when the arguments are well formed
};

CommandLine parse_command_line(std::span<char* const> arguments, std::span<const Option> known);

// The options' lines for --help, one per option, aligned.
std::string describe_options(std::span<const Option> known);

// The two options every program has.
extern const Option help_option;
extern const Option version_option;

// "PROGRAM VERSION", the first line of --version.
std::string version_line(std::string_view program);

// What --help says of a program, and how its usage errors are named.
struct ProgramInfo {
  std::string_view name;         // "zqdc"
  std::string_view usage;        // "[OPTION]... NAME[.mml]..."
  std::string_view about;        // a line or two on what it does
  std::string_view exit_status;  // its line for --help
  std::span<const Option> options;
};

// "zqdc: MESSAGE" and where to look for help, on standard error; returns 1.
int usage_error(const ProgramInfo& program, const std::string& message);

// Parses a program's arguments into `line`. Gives the exit status when the
// program is done already: 1 after a usage error, 0 after answering --help
// or --version on standard output.
std::optional<int> parse_program_arguments(const ProgramInfo& program, int argc, char** argv,
                                           CommandLine& line);

}  // namespace zqdtools
