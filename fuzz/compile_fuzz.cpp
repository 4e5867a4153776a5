// libFuzzer target: any bytes as a source. Beyond not crashing, a compile
// must either give a song file that reads back and survives the round trip
// through the decompiler, or fail with no song file and one error that
// points into the source (the diagnostics come in source order, so a warning
// of an earlier pass may follow it). The part lengths the compile counts for its
// warning must be the playback model's, wherever the model was not capped:
// the loop rules live in both.
#include <cstdint>
#include <string_view>

#include "text/source_text.hpp"
#include "zqd/compile.hpp"
#include "zqd/decompile.hpp"
#include "zqd/listing.hpp"
#include "zqd/playback.hpp"
#include "zqd/song.hpp"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

void check_song(const zqd::Outcome& outcome, const zqd::Outcome& warned) {
  zqd::ReadResult read = zqd::read_song(outcome.song);
  require(read.ok);
  zqd::Outcome again = zqd::compile(zqd::decompile(read.song));
  require(again.ok && again.song == outcome.song);
  zqd::Timeline timeline = zqd::play(read.song, {.max_events = 100'000});
  require(warned.part_ticks.has_value());
  if (!timeline.capped) require(timeline.part_end == *warned.part_ticks);
}

// A diagnostic's line and column lie in the source; only a song that grows
// too long at the end of a part has no place.
void check_place(std::string_view source, const zqd::Diagnostic& diagnostic) {
  if (diagnostic.line == 0) {
    require(diagnostic.message.starts_with("the song is too long"));
    return;
  }
  zqd::text::LineReader reader(source);
  std::string_view line;
  while (reader.line_number() < diagnostic.line) require(reader.next(line));
  require(diagnostic.first_column >= 1);
  require(diagnostic.first_column <= line.size() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  zqd::Outcome outcome = zqd::compile(source);
  std::size_t errors = 0;
  for (const zqd::Diagnostic& d : outcome.diagnostics) {
    if (d.severity == zqd::Severity::error) ++errors;
    check_place(source, d);
  }
  // looking for likely mistakes changes no byte
  zqd::Outcome warned =
      zqd::compile(source, zqd::CompileOptions{.warnings = zqd::WarningSet::all()});
  require(warned.ok == outcome.ok && warned.song == outcome.song);
  for (const zqd::Diagnostic& d : warned.diagnostics) check_place(source, d);
  if (outcome.ok) {
    require(errors == 0);
    check_song(outcome, warned);
  } else {
    require(outcome.song.empty());
    require(errors == 1);
    require(outcome.console.ends_with("error\n"));
  }
  return 0;
}
