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
#include <set>
#include <string>

#include "common/atomic_file.hpp"
#include "common/command_line.hpp"
#include "common/file_bytes.hpp"
#include "diagnostics_report.hpp"
#include "zqd/compile.hpp"
#include "zqd/file_names.hpp"

namespace {

using zqdtools::Option;

const Option output_option{"output", 'o', "FILE", "write the song file to FILE (one source only)"};
const Option warning_option{"", 'W', "NAME",
                            "-Wall, -WNAME, -Wno-NAME: warn of likely mistakes; -Werror: "
                            "a warning fails the compile"};
const Option format_option{"diagnostics-format", '\0', "FORMAT",
                           "text (the default) or json, on standard error"};
const Option options[] = {output_option, warning_option, format_option, zqdtools::help_option,
                          zqdtools::version_option};

int console_error = 0;  // why standard output failed, once it has

const zqdtools::ProgramInfo program{"zqdc", "[OPTION]... NAME[.mml]...",
                                    "Compile each MML source NAME.mml into the song file NAME.zqd.",
                                    "Exit status: 0 when every song file was written, 1 otherwise.",
                                    options};

struct Settings {
  std::optional<std::string> output;
  std::set<std::string> warnings = {"switch-digit"};  // what the plain run warns of
  bool warnings_are_errors = false;
  bool json = false;
};

// Takes one -W option; false for a name that is no warning.
bool take_warning_option(const std::string& value, Settings& settings) {
  if (value == "all") {
    for (const zqd::WarningInfo& warning : zqd::warning_names())
      settings.warnings.insert(std::string(warning.name));
    return true;
  }
  if (value == "error") return settings.warnings_are_errors = true;
  if (value == "no-error") {
    settings.warnings_are_errors = false;
    return true;
  }
  bool off = value.starts_with("no-");
  std::string name = off ? value.substr(3) : value;
  for (const zqd::WarningInfo& warning : zqd::warning_names()) {
    if (warning.name != name) continue;
    if (off) {
      settings.warnings.erase(name);
    } else {
      settings.warnings.insert(name);
    }
    return true;
  }
  return false;
}

class Compiler {
 public:
  Compiler(const Settings& settings, zqdc::DiagnosticsReport& report)
      : settings_(settings), report_(report) {}

  bool compile_one(const std::string& argument) {
    std::optional<zqd::FileNames> names = zqd::file_names(argument);
    if (!names) {
      std::fputs("No input file\n", stdout);
      std::fprintf(stderr, "usage: %.*s %.*s\n", static_cast<int>(program.name.size()),
                   program.name.data(), static_cast<int>(program.usage.size()),
                   program.usage.data());
      return false;
    }
    if (settings_.output) names->song = *settings_.output;
    report_.begin(names->source, names->song);
    try {
      return compile_file(*names);
    } catch (const std::bad_alloc&) {
      report_.file_error("", "out-of-memory", "out of memory", 0);
      return false;
    }
  }

 private:
  bool compile_file(const zqd::FileNames& names) {
    zqdtools::FileBytes source(names.source, {.stop_at_ctrl_z = true});
    if (!source.ok()) {
      report_.file_error("Can't open file", "cant-read-source", "can't read the source",
                         source.error());
      return false;
    }
    // the core always gives switch-digit; the others only when asked
    bool warn = std::any_of(settings_.warnings.begin(), settings_.warnings.end(),
                            [](const std::string& name) { return name != "switch-digit"; });
    zqd::Outcome outcome = zqd::compile(source.bytes(), zqd::CompileOptions{nullptr, warn});
    // a console that can't be written must not cost the song file
    std::fputs(outcome.console.c_str(), stdout);
    if (std::fflush(stdout) != 0 && console_error == 0) console_error = errno;
    bool failed = !outcome.ok;
    for (zqd::Diagnostic& diagnostic : outcome.diagnostics) {
      bool is_warning = diagnostic.severity == zqd::Severity::warning;
      if (is_warning && !settings_.warnings.contains(diagnostic.code)) continue;
      if (is_warning && settings_.warnings_are_errors) {
        diagnostic.severity = zqd::Severity::error;
        diagnostic.message += " [-Werror=" + diagnostic.code + "]";
        failed = true;
      }
      report_.diagnostic(diagnostic);
    }
    return !failed && write_song(names, outcome);
  }

  bool write_song(const zqd::FileNames& names, const zqd::Outcome& outcome) {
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
  if (line.operands.empty()) line.operands.emplace_back();  // "No input file"
  if (settings.output && line.operands.size() > 1)
    return zqdtools::usage_error(program, "'-o' goes with one source only");

  std::signal(SIGPIPE, SIG_IGN);
  zqdtools::remove_temporaries_on_signals();
  zqdtools::report_files_that_shrink();
  zqdc::DiagnosticsReport report(settings.json);
  Compiler compiler(settings, report);
  bool ok = true;
  for (const std::string& operand : line.operands) ok = compiler.compile_one(operand) && ok;
  if (std::fflush(stdout) != 0 && console_error == 0) console_error = errno;
  if (console_error != 0) {
    report.program_error("cant-write-stdout", std::string("can't write to standard output: ") +
                                                  std::strerror(console_error));
    ok = false;
  }
  report.finish();
  return ok ? 0 : 1;
}
