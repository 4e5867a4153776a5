// libFuzzer target: any bytes as a source. Beyond not crashing, a compile
// must either give a well-formed song file or fail with no song file and one
// error, last.
#include <cstdint>
#include <string_view>

#include "driver/compile.hpp"
#include "songfile/song_dump.hpp"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  zqd::Outcome outcome = zqd::compile(source);
  std::size_t errors = 0;
  for (const zqd::Diagnostic& d : outcome.diagnostics) {
    if (d.severity == zqd::Severity::error) ++errors;
    require(d.line == 0 || d.column >= 1);
  }
  if (outcome.ok) {
    require(errors == 0);
    require(outcome.song.size() <= 65536);
    zqd::songfile::DumpResult dump = zqd::songfile::dump_song(outcome.song);
    require(dump.ok);
    // the title comes first, on a line of its own, and may say anything
    std::string_view records = std::string_view(dump.listing).substr(dump.listing.find('\n'));
    require(records.find("unknown event code") == std::string_view::npos);
  } else {
    require(outcome.song.empty());
    require(errors == 1 && outcome.diagnostics.back().severity == zqd::Severity::error);
    require(outcome.console.ends_with("error\n"));
  }
  return 0;
}
