/*
 * Compiles a source held in memory in ten passes over one interpreter and one writer. A stop comes
 * back as ok = false and an empty song, while the console text and diagnostics are handed over
 * either way.
 */
#include "zqd/compile.hpp"

#include "mml/interpreter.hpp"
#include "mml/source_lines.hpp"
#include "songfile/song_writer.hpp"
#include "text/decimal.hpp"

namespace zqd {

namespace {

// The ten passes, part A to part J; false once the compile has stopped.
bool run_passes(const mml::SourceLines& lines, songfile::SongWriter& writer, mml::Report& report,
                CompileObserver* observer) {
  if (!writer.title_fits()) {
    report.console += "error\n";
    report.diagnostics.push_back(
        {Severity::error, "title-too-long", 1, 1, 1,
         "the title is too long: the song file's header can't reach what would follow it",
         std::nullopt, false});
    return false;
  }
  try {
    mml::Interpreter interpreter(lines, writer, report, observer);
    // The order of the parts matters: octave and default length carry over from one pass to the
    // next.
    for (std::size_t part = 0; part < part_count; ++part) interpreter.compile_part(part);
  } catch (const mml::ErrorStop&) {
    return false;
  }
  return true;
}

}  // namespace

Outcome compile(std::string_view source, CompileObserver* observer) {
  mml::SourceLines lines(source, mml::line_owner);
  songfile::SongWriter writer(lines.title(), text::timer_b_byte(lines.timer_b_line()));
  mml::Report report;
  Outcome outcome;
  outcome.ok = run_passes(lines, writer, report, observer);
  // finish is called only once all ten parts have been written without a stop.
  if (outcome.ok) outcome.song = writer.finish();
  outcome.console = std::move(report.console);
  outcome.diagnostics = std::move(report.diagnostics);
  return outcome;
}

}  // namespace zqd
