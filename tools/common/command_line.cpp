/*
 * Turns the argument vector into a CommandLine in one left-to-right pass, and answers --help,
 * --version and malformed arguments for the programs. The main loop and the option handlers share
 * one cursor, so an option can take the following argument as its value, and the first error ends
 * the pass. Parsed options point into the caller's option table, which must therefore outlive the
 * result. parse_program_arguments joins parsing, help text and error reports: a status means the
 * program should exit with it, none that it should go on.
 */
#include "common/command_line.hpp"

#include <algorithm>
#include <cstdio>

namespace zqdtools {

// Built from literals through constexpr constructors, so both are ready before any dynamic
// initialization, and a namespace-scope table in another file can copy them.
const Option help_option{"help", '\0', "", "print this help and exit"};
const Option version_option{"version", '\0', "", "print the version and exit"};

namespace {

// An option without a long name is skipped, or "--=x", whose name is empty, would match it.
const Option* find_long(std::span<const Option> known, std::string_view name) {
  for (const Option& option : known)
    if (!option.long_name.empty() && option.long_name == name) return &option;
  return nullptr;
}

// The characters come from C strings and so are never '\0', which keeps options without a short
// name from matching.
const Option* find_short(std::span<const Option> known, char name) {
  for (const Option& option : known)
    if (option.short_name == name) return &option;
  return nullptr;
}

class Parser {
 public:
  Parser(std::span<char* const> arguments, std::span<const Option> known)
      : arguments_(arguments), known_(known) {}

  CommandLine parse() {
    bool options_ended = false;
    for (next_ = 0; next_ < arguments_.size() && result_.error.empty();) {
      std::string_view argument = arguments_[next_++];
      // The size test makes "" and "-" operands, and also guards the argument[1] read below.
      if (options_ended || argument.size() < 2 || argument[0] != '-') {
        result_.operands.emplace_back(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument[1] == '-') {
        long_option(argument.substr(2));
      } else {
        short_options(argument.substr(1));
      }
    }
    // Moves the result out, so a Parser is good for one parse.
    return std::move(result_);
  }

 private:
  void long_option(std::string_view text) {
    // Splits at the first '=' only: "--output=a=b" gives the name "output" and the value "a=b".
    // Without one, substr takes the whole text as the name.
    std::size_t equals = text.find('=');
    std::string_view name = text.substr(0, equals);
    const Option* option = find_long(known_, name);
    if (!option) {
      result_.error = "unrecognized option '--" + std::string(name) + "'";
    } else if (equals != std::string_view::npos) {
      // This asks whether the option takes a value at all; "--output=" is accepted for one that
      // does, with an empty value.
      if (option->value.empty()) {
        result_.error = "option '--" + std::string(name) + "' doesn't allow an argument";
      } else {
        result_.options.push_back({option, std::string(text.substr(equals + 1))});
      }
    } else {
      take(option, "--" + std::string(name));
    }
  }

  // "-ab" is "-a -b"; an option with a value takes the rest of the argument
  void short_options(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const Option* option = find_short(known_, text[i]);
      if (!option) {
        result_.error = std::string("invalid option -- '") + text[i] + "'";
        return;
      }
      // For an option o with a value, "-ofile" gives "file" and "-o=file" gives "=file". When the
      // letter comes last, take() looks to the next argument instead.
      if (!option->value.empty() && i + 1 < text.size()) {
        result_.options.push_back({option, std::string(text.substr(i + 1))});
        return;
      }
      take(option, std::string("-") + text[i]);
      if (!result_.error.empty()) return;
    }
  }

  // An option whose value, if it has one, is the next argument.
  void take(const Option* option, const std::string& written) {
    if (option->value.empty()) {
      result_.options.push_back({option, ""});
    } else if (next_ < arguments_.size()) {
      // Advancing the shared cursor keeps parse() from seeing the value again. It is taken as it
      // stands, even when it is "--" or starts with '-'.
      result_.options.push_back({option, arguments_[next_++]});
    } else {
      result_.error = "option '" + written + "' requires an argument";
    }
  }

  std::span<char* const> arguments_;
  std::span<const Option> known_;
  std::size_t next_ = 0;
  CommandLine result_;
};

}  // namespace

CommandLine parse_command_line(std::span<char* const> arguments, std::span<const Option> known) {
  return Parser(arguments, known).parse();
}

std::string describe_options(std::span<const Option> known) {
  std::vector<std::string> names;
  std::size_t width = 0;
  for (const Option& option : known) {
    std::string name = "  ";
    name += option.short_name ? std::string("-") + option.short_name : "  ";
    if (!option.long_name.empty()) {
      // Both strings are four characters wide, so long names line up whether or not there is a
      // short one.
      name += option.short_name ? ", --" : "  --";
      name += option.long_name;
      if (!option.value.empty()) name += "=" + std::string(option.value);
    } else if (!option.value.empty()) {
      name += std::string(option.value);
    }
    width = std::max(width, name.size());
    names.push_back(std::move(name));
  }
  std::string out;
  for (std::size_t i = 0; i < known.size(); ++i) {
    // The width is the largest name's size, so the subtraction can't wrap. With "  -o,
    // --output=FILE" (19) as the widest, "      --help" (12) gets 19 + 2 - 12 = 9 spaces.
    out += names[i] + std::string(width + 2 - names[i].size(), ' ') + std::string(known[i].help) +
           "\n";
  }
  return out;
}

std::string version_line(std::string_view program) {
  return std::string(program) + " " ZQDC_VERSION;
}

int usage_error(const ProgramInfo& program, const std::string& message) {
  std::string name(program.name);
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(),
               message.c_str(), name.c_str());
  return 1;
}

std::optional<int> parse_program_arguments(const ProgramInfo& program, int argc, char** argv,
                                           CommandLine& line) {
  // Skips the program's name, so argc must be at least 1.
  line = parse_command_line({argv + 1, static_cast<std::size_t>(argc - 1)}, program.options);
  // Checked before the options are looked at, so --help together with a malformed option is still
  // a usage error.
  if (!line.error.empty()) return usage_error(program, line.error);
  for (const ParsedOption& option : line.options) {
    // Compared by names rather than by address, since a program's table holds copies of
    // help_option and version_option. Whichever of the two was given first is answered.
    if (option.is(help_option)) {
      std::string text = "Usage: " + std::string(program.name) + " " + std::string(program.usage) +
                         "\n" + std::string(program.about) + "\n\n" +
                         describe_options(program.options) + "\n" +
                         std::string(program.exit_status) + "\n";
      std::fputs(text.c_str(), stdout);
      return 0;
    }
    if (option.is(version_option)) {
      std::printf("%s\n", version_line(program.name).c_str());
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace zqdtools
