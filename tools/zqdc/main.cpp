// zqdc NAME: compiles NAME.mml (or NAME, when it ends in .mml) into NAME.zqd.
//
// The exit status is 0 only when a complete song file was written; a failed
// compile leaves no song file behind and an earlier one as it was.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_bytes.hpp"
#include "song_output.hpp"
#include "zqd/compile.hpp"
#include "zqd/file_names.hpp"

namespace {

// The console message, then the same failure as a diagnostic with its cause.
void report_file_error(const char* message, const char* action, const std::string& path,
                       int error) {
  std::fprintf(stderr, "%s %s\n", message, path.c_str());
  std::fprintf(stderr, "%s: error: %s: %s\n", path.c_str(), action, std::strerror(error));
}

}  // namespace

int main(int argc, char** argv) {
  auto names = zqd::file_names(argc > 1 ? argv[1] : "");
  if (!names) {
    std::fputs("No input file\n", stdout);
    std::fputs("usage: zqdc NAME[.mml]\n", stderr);
    return 1;
  }

  zqdtools::report_files_that_shrink();
  zqdtools::FileBytes source(names->source);
  if (!source.ok()) {
    report_file_error("Can't open file", "can't read the source", names->source, source.error());
    return 1;
  }

  zqd::Outcome outcome = zqd::compile(source.bytes());
  std::fputs(outcome.console.c_str(), stdout);
  std::fflush(stdout);
  for (const zqd::Diagnostic& diagnostic : outcome.diagnostics) {
    std::fprintf(stderr, "%s\n", zqd::format_diagnostic(names->source, diagnostic).c_str());
  }
  if (!outcome.ok) return 1;

  zqdc::OutputResult output = zqdc::write_song_file(names->song, outcome.song);
  switch (output.status) {
    case zqdc::OutputStatus::written: return 0;
    case zqdc::OutputStatus::cannot_create:
      report_file_error("Can't open file", "can't create the song file", names->song, output.error);
      return 1;
    case zqdc::OutputStatus::cannot_write:
      report_file_error("Can't write file", "can't write the song file", names->song, output.error);
      return 1;
  }
  return 1;
}
