// zqdc [OPTION]... NAME...: compiles each NAME.mml (or NAME, when it ends in
// .mml) into NAME.zqd, as `gcc -c` compiles each source in turn.
//
// The exit status is 0 only when every song file was written and every
// console line printed; a failed compile leaves no song file behind and an
// earlier one as it was.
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
#include "zqd/compile.hpp"
#include "zqd/file_names.hpp"

namespace {

using zqdtools::OptionSpec;

const OptionSpec output_option{"output", 'o', "FILE",
                               "write the song file to FILE (one source only)"};
const OptionSpec options[] = {output_option, zqdtools::help_option, zqdtools::version_option};

constexpr const char* usage_line = "usage: zqdc [OPTION]... NAME[.mml]...";

int console_error = 0;  // why standard output failed, once it has

const zqdtools::ProgramInfo program{"zqdc", "[OPTION]... NAME[.mml]...",
                                    "Compile each MML source NAME.mml into the song file NAME.zqd.",
                                    "Exit status: 0 when every song file was written, 1 otherwise.",
                                    options};

// The console message, then the same failure as a diagnostic with its cause.
void report_file_error(const char* message, const char* action, const std::string& path,
                       int error) {
  std::fprintf(stderr, "%s %s\n", message, path.c_str());
  std::fprintf(stderr, "%s: error: %s: %s\n", path.c_str(), action, std::strerror(error));
}

bool write_song(const zqd::FileNames& names, const zqd::Outcome& outcome) {
  zqdtools::OutputResult output = zqdtools::write_file_atomically(names.song, outcome.song);
  switch (output.status) {
    case zqdtools::OutputStatus::written: return true;
    case zqdtools::OutputStatus::cannot_create:
      report_file_error("Can't open file", "can't create the song file", names.song, output.error);
      return false;
    case zqdtools::OutputStatus::cannot_write:
      report_file_error("Can't write file", "can't write the song file", names.song, output.error);
      return false;
  }
  return false;
}

bool compile_file(const zqd::FileNames& names) {
  zqdtools::FileBytes source(names.source, {.stop_at_ctrl_z = true});
  if (!source.ok()) {
    report_file_error("Can't open file", "can't read the source", names.source, source.error());
    return false;
  }
  zqd::Outcome outcome = zqd::compile(source.bytes());
  // a console that can't be written must not cost the song file
  std::fputs(outcome.console.c_str(), stdout);
  if (std::fflush(stdout) != 0 && console_error == 0) console_error = errno;
  for (const zqd::Diagnostic& diagnostic : outcome.diagnostics) {
    std::fprintf(stderr, "%s\n", zqd::format_diagnostic(names.source, diagnostic).c_str());
  }
  return outcome.ok && write_song(names, outcome);
}

bool compile_one(const std::string& argument, const std::optional<std::string>& output) {
  std::optional<zqd::FileNames> names = zqd::file_names(argument);
  if (!names) {
    std::fputs("No input file\n", stdout);
    std::fprintf(stderr, "%s\n", usage_line);
    return false;
  }
  if (output) names->song = *output;
  try {
    return compile_file(*names);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: error: out of memory\n", names->source.c_str());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  zqdtools::CommandLine line;
  if (auto status = zqdtools::parse_program_arguments(program, argc, argv, line)) return *status;
  std::optional<std::string> output;
  for (const zqdtools::ParsedOption& option : line.options) {
    if (option.is(output_option)) output = option.value;
  }
  if (line.operands.empty()) line.operands.emplace_back();  // "No input file"
  if (output && line.operands.size() > 1)
    return zqdtools::usage_error(program, "'-o' goes with one source only");

  std::signal(SIGPIPE, SIG_IGN);
  zqdtools::remove_temporaries_on_signals();
  zqdtools::report_files_that_shrink();
  bool ok = true;
  for (const std::string& operand : line.operands) ok = compile_one(operand, output) && ok;
  if (std::fflush(stdout) != 0 && console_error == 0) console_error = errno;
  if (console_error != 0) {
    std::fprintf(stderr, "zqdc: error: can't write to standard output: %s\n",
                 std::strerror(console_error));
    return 1;
  }
  return ok ? 0 : 1;
}
