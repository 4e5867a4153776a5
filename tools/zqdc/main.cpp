// zqdc [OPTION]... NAME...: compiles each NAME.mml (or NAME, when it ends in
// .mml) into NAME.zqd, as `gcc -c` compiles each source in turn.
//
// The exit status is 0 only when every song file was written and every
// console line printed; a failed compile leaves no song file behind and an
// earlier one as it was.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "common/atomic_file.hpp"
#include "common/command_line.hpp"
#include "common/file_bytes.hpp"
#include "diagnostics_report.hpp"
#include "file_names.hpp"
#include "zqd/compile.hpp"

namespace {

using zqdtools::Option;

// The options have names of their own because main() tells the parsed ones apart by comparing with
// them.
const Option output_option{"output", 'o', "FILE", "write the song file to FILE (one source only)"};
const Option warning_option{"", 'W', "NAME",
                            "-Wall, -WNAME, -Wno-NAME: the warnings below; -Werror[=NAME], "
                            "-Wno-error=NAME: as errors"};
const Option format_option{"diagnostics-format", '\0', "FORMAT",
                           "text (the default) or json, on standard error"};
const Option options[] = {output_option, warning_option, format_option, zqdtools::help_option,
                          zqdtools::version_option};

// Shared by Compiler and main(). It is set only while still 0, so the first failure's errno is the
// one reported.
int console_error = 0;  // why standard output failed, once it has

// --help ends with the warnings, from their table, then the exit status
std::string help_end() {
  std::size_t width = 0;
  for (const zqd::WarningInfo& info : zqd::warning_table) width = std::max(width, info.name.size());
  std::string text = "Warnings, for -WNAME:\n";
  for (const zqd::WarningInfo& info : zqd::warning_table) {
    // Pads each name to two past the longest, so the descriptions line up: if the longest has 10
    // letters, that one gets 2 blanks and a name of 4 gets 8.
    text += "  " + std::string(info.name) + std::string(width + 2 - info.name.size(), ' ') +
            std::string(info.description) + (info.by_default ? "; on by default" : "") +
            (info.in_all ? "" : "; not in -Wall") + "\n";
  }
  return text + "\nExit status: 0 when every song file was written, 1 otherwise.";
}
// Must stay above program, whose initialiser uses it: objects in one file are initialised from top
// to bottom.
const std::string help_end_text = help_end();

const zqdtools::ProgramInfo program{"zqdc", "[OPTION]... NAME[.mml]...",
                                    "Compile each MML source NAME.mml into the song file NAME.zqd.",
                                    help_end_text, options};

struct Settings {
  std::optional<std::string> output;
  zqd::WarningSet warnings = zqd::WarningSet::defaults();
  bool warnings_are_errors = false;  // -Werror
  zqd::WarningSet errors;            // -Werror=NAME, whatever -Werror says
  zqd::WarningSet not_errors;        // -Wno-error=NAME, likewise
  bool json = false;

  // A choice made by name beats the general one, wherever each stood on the command line: with
  // -Wno-error=NAME and -Werror, NAME stays a warning and the others become errors.
  bool is_error(zqd::Warning warning) const {
    if (errors.contains(warning)) return true;
    return warnings_are_errors && !not_errors.contains(warning);
  }
};

// Takes -W's value after "error=" or "no-error=": the warning is or is not an error.
bool take_error_option(std::string_view name, bool error, Settings& settings) {
  std::optional<zqd::Warning> warning = zqd::find_warning(name);
  if (!warning) return false;
  // A name goes into one set and out of the other, so it is never in both and the last option
  // given for it wins. After -Werror=NAME -Wno-error=NAME it is no error, but the warning is still
  // on.
  if (error) {
    settings.warnings.insert(*warning);  // as -Werror=NAME turns NAME on in GCC
    settings.errors.insert(*warning);
    settings.not_errors.erase(*warning);
  } else {
    settings.not_errors.insert(*warning);
    settings.errors.erase(*warning);
  }
  return true;
}

// Takes one -W option; false for a name that is no warning.
bool take_warning_option(std::string_view value, Settings& settings) {
  if (value == "all") {
    settings.warnings.insert(zqd::WarningSet::all());
    return true;
  }
  if (value == "error" || value == "no-error") {
    settings.warnings_are_errors = value == "error";
    return true;
  }
  // These prefixes must be tried before the plain "no-" below, which would also match
  // "no-error=NAME" and look up "error=NAME" as a warning.
  for (std::string_view prefix : {"error=", "no-error="}) {
    if (value.starts_with(prefix))
      return take_error_option(value.substr(prefix.size()), prefix == "error=", settings);
  }
  bool off = value.starts_with("no-");
  std::optional<zqd::Warning> warning = zqd::find_warning(off ? value.substr(3) : value);
  if (!warning) return false;
  if (off) {
    settings.warnings.erase(*warning);
  } else {
    settings.warnings.insert(*warning);
  }
  return true;
}

// Compiles the sources one by one with the same settings. It holds references only, so the
// settings and the report must outlive it.
class Compiler {
 public:
  Compiler(const Settings& settings, zqdc::DiagnosticsReport& report)
      : settings_(settings), report_(report) {}

  bool compile_one(const std::string& argument) {
    std::optional<zqdc::FileNames> names = zqdc::file_names(argument);
    if (!names) {
      std::fputs("No input file\n", stdout);
      std::fprintf(stderr, "usage: %.*s %.*s\n", static_cast<int>(program.name.size()),
                   program.name.data(), static_cast<int>(program.usage.size()),
                   program.usage.data());
      return false;
    }
    // Only the song's name is replaced; the source's still comes from the argument.
    if (settings_.output) names->song = *settings_.output;
    // Comes before the try, so that the out-of-memory report has a source to be about.
    report_.begin(names->source, names->song);
    try {
      return compile_file(*names);
    } catch (const std::bad_alloc&) {
      // Running out of memory fails this source alone; main() goes on to the next. The empty
      // message and the 0 leave just the one error line.
      report_.file_error("", "out-of-memory", "out of memory", 0);
      return false;
    }
  }

 private:
  bool compile_file(const zqdc::FileNames& names) {
    zqdtools::FileBytes source(names.source, {.stop_at_ctrl_z = true});
    if (!source.ok()) {
      report_.file_error("Can't open file", "cant-read-source", "can't read the source",
                         source.error());
      return false;
    }
    zqd::Outcome outcome =
        zqd::compile(source.bytes(), zqd::CompileOptions{.warnings = settings_.warnings});
    // a console that can't be written must not cost the song file
    std::fputs(outcome.console.c_str(), stdout);
    // Flushed here so that a failure shows up while errno still tells why. It doesn't set failed,
    // so the song is written all the same, and main() turns it into the exit status.
    if (std::fflush(stdout) != 0 && console_error == 0) console_error = errno;
    bool failed = !outcome.ok;
    for (zqd::Diagnostic& diagnostic : outcome.diagnostics) {
      // Codes that name no warning keep their severity. A warning raised to an error fails the
      // compile even though the compiler itself succeeded.
      std::optional<zqd::Warning> warning = zqd::find_warning(diagnostic.code);
      if (warning && settings_.is_error(*warning)) {
        diagnostic.severity = zqd::Severity::error;
        failed = true;
      }
      report_.diagnostic(diagnostic);
    }
    // A failed compile never gets to write_song(), so a song file from an earlier run isn't
    // touched.
    return !failed && write_song(names, outcome);
  }

  // The errors name the song file, not the source, since that is the path that failed.
  bool write_song(const zqdc::FileNames& names, const zqd::Outcome& outcome) {
    zqdtools::OutputResult output = zqdtools::write_file_atomically(names.song, outcome.song);
    switch (output.status) {
      case zqdtools::OutputStatus::written: report_.written(); return true;
      case zqdtools::OutputStatus::cannot_create:
        report_.file_error("Can't open file", "cant-create-song", "can't create the song file",
                           output.error, names.song);
        return false;
      case zqdtools::OutputStatus::cannot_write:
        report_.file_error("Can't write file", "cant-write-song", "can't write the song file",
                           output.error, names.song);
        return false;
    }
    return false;
  }

  const Settings& settings_;
  zqdc::DiagnosticsReport& report_;
};

}  // namespace

int main(int argc, char** argv) {
  zqdtools::CommandLine line;
  if (auto status = zqdtools::parse_program_arguments(program, argc, argv, line)) return *status;
  Settings settings;
  // Options are taken in the order given, so a later one overrides: "-o a -o b" writes to b.
  for (const zqdtools::ParsedOption& option : line.options) {
    if (option.is(output_option)) settings.output = option.value;
    if (option.is(warning_option) && !take_warning_option(option.value, settings))
      return zqdtools::usage_error(program, "unknown warning '-W" + option.value + "'");
    if (option.is(format_option)) {
      if (option.value != "text" && option.value != "json")
        return zqdtools::usage_error(program, "'--diagnostics-format' is text or json");
      settings.json = option.value == "json";
    }
  }
  // The empty operand makes the loop below run once; file_names() finds no name in it, and the
  // exit status becomes 1.
  if (line.operands.empty()) line.operands.emplace_back();  // "No input file"
  if (settings.output && line.operands.size() > 1)
    return zqdtools::usage_error(program, "'-o' goes with one source only");

  // With the signal ignored, writing to a closed pipe fails with EPIPE instead of ending the
  // program, so the song files are still written and the failure is reported below.
  std::signal(SIGPIPE, SIG_IGN);
  zqdtools::remove_temporaries_on_signals();
  zqdtools::report_files_that_shrink();
  zqdc::DiagnosticsReport report(settings.json);
  Compiler compiler(settings, report);
  bool ok = true;
  // compile_one() stands first in the && so that it runs for every operand; the other way round,
  // the first failure would skip the rest.
  for (const std::string& operand : line.operands) ok = compiler.compile_one(operand) && ok;
  // Catches output not yet flushed, such as "No input file". It has to come before finish(), or
  // the error would miss the JSON document.
  if (std::fflush(stdout) != 0 && console_error == 0) console_error = errno;
  if (console_error != 0) {
    report.program_error("cant-write-stdout", std::string("can't write to standard output: ") +
                                                  std::strerror(console_error));
    ok = false;
  }
  report.finish();
  return ok ? 0 : 1;
}
