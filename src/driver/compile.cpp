#include "driver/compile.hpp"

#include "mml/interpreter.hpp"
#include "songfile/song_writer.hpp"
#include "text/decimal.hpp"
#include "text/source_text.hpp"

namespace zqd {

namespace {

// The ten passes, part A to part J; false once the compile has stopped.
bool run_passes(const text::SourceText& text, songfile::SongWriter& writer, mml::Report& report) {
  if (!writer.fits()) {
    report.console += "error\n";
    report.diagnostics.push_back(
        {Severity::error, 1, 1,
         "the title is too long: the song file's header can't reach what would follow it"});
    return false;
  }
  try {
    mml::Interpreter interpreter(text, writer, report);
    for (std::size_t part = 0; part < songfile::part_count; ++part) interpreter.InterpretMML(part);
  } catch (const mml::ErrorStop&) {
    return false;
  }
  return true;
}

}  // namespace

Outcome compile(std::string_view source) {
  text::SourceText text(source);
  songfile::SongWriter writer(text.line(0), text::timer_b_byte(text.line(1)));
  mml::Report report;
  Outcome outcome;
  outcome.ok = run_passes(text, writer, report);
  if (outcome.ok) {
    writer.writestartpos();
    outcome.song = writer.take_bytes();
  }
  outcome.console = std::move(report.console);
  outcome.diagnostics = std::move(report.diagnostics);
  return outcome;
}

}  // namespace zqd
