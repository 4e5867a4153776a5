/*
 * Turns a source held in memory into a song file's bytes, console text and diagnostics. The checks
 * that need only the source lines run first, then ten passes that share one writer and one report.
 * The part-length check has to come last, as it compares the times the passes measured, and a
 * compile that stopped has no complete set of them.
 */
#include "zqd/compile.hpp"

#include <cmath>

#include "mml/interpreter.hpp"
#include "mml/source_lines.hpp"
#include "songfile/song_writer.hpp"
#include "text/decimal.hpp"
#include "text/format.hpp"

namespace zqd {

namespace {

using text::format;

// The ten passes, part A to part J; false once the compile has stopped.
bool run_passes(const mml::SourceLines& lines, songfile::SongWriter& writer, mml::Report& report,
                CompileObserver* observer, WarningSet warnings,
                std::array<mml::PartTime, part_count>& times) {
  // Tested before the interpreter exists, so a title that doesn't fit ends the compile with no
  // part read.
  if (!writer.title_fits()) {
    report.console += "error\n";
    report.diagnostics.add(
        {Severity::error, "title-too-long", 1, 1, 1,
         "the title is too long: the song file's header can't reach what would follow it",
         std::nullopt, false});
    return false;
  }
  try {
    mml::Interpreter interpreter(lines, writer, report, observer, warnings);
    // One interpreter serves all the parts in order, because a pass starts with the octave and
    // default length that the pass before it left.
    for (std::size_t part = 0; part < part_count; ++part) interpreter.compile_part(part);
    // Reached only when no pass stopped; otherwise the caller's zeroed times stay as they were.
    times = interpreter.part_times();
  } catch (const mml::ErrorStop&) {
    return false;
  }
  return true;
}

void warn(mml::Report& report, Warning warning, std::size_t line, std::size_t first,
          std::size_t last, std::string message, std::optional<std::size_t> part = std::nullopt) {
  Diagnostic diagnostic = mml::warning_diagnostic(warning, line, first, last, std::move(message));
  diagnostic.part = part;
  report.diagnostics.add(std::move(diagnostic));
}

// wrapped: a timer B line outside 0 to 255 keeps its low 8 bits
void check_timer_b(const mml::SourceLines& lines, mml::Report& report) {
  // The fraction is dropped before the range test: 255.9 becomes 255 and passes, and -0.5 becomes
  // -0, which passes too.
  double value = std::trunc(text::decimal_value(lines.timer_b_line()));
  if (value >= 0 && value <= 255) return;
  warn(report, Warning::wrapped, 2, 1, std::max<std::size_t>(lines.timer_b_line().size(), 1),
       format("timer B %.0f is no value from 0 to 255: the song file keeps %d", value,
              text::timer_b_byte(lines.timer_b_line())));
}

void check_ignored_lines(const mml::SourceLines& lines, mml::Report& report) {
  lines.for_each_capital_comment_line([&](std::size_t line) {
    warn(report, Warning::ignored_line, line, 1, 1,
         "a line that starts with a capital letter other than A to J, L and V is a comment");
  });
}

// Two bars and one tick read "2 bars 1 tick (N ticks)", N being the total; an exact number of bars
// leaves out the rest, and less than a bar gives the tick count alone.
std::string bars_and_ticks(std::uint64_t ticks) {
  auto count = [](std::uint64_t n, const char* unit) {
    return format("%llu %s%s", static_cast<unsigned long long>(n), unit, n == 1 ? "" : "s");
  };
  std::uint64_t bars = ticks / ticks_per_bar, rest = ticks % ticks_per_bar;
  if (bars == 0) return count(ticks, "tick");
  std::string text = count(bars, "bar");
  if (rest != 0) text += " " + count(rest, "tick");
  return text + " (" + count(ticks, "tick") + ")";
}

// part-length: the parts with notes, loops unrolled as the preview plays them;
// each part's warning stands on its last line with a record
void check_part_lengths(const std::array<mml::PartTime, part_count>& times,
                        const mml::SourceLines& lines, mml::Report& report) {
  // part_count stands for "no part with notes yet". The strict comparison below keeps the earliest
  // of equally long parts: with A and B at 384 ticks and C at 192, A is the longest and only C
  // gets a warning.
  std::size_t longest = part_count;
  for (std::size_t part = 0; part < part_count; ++part) {
    if (times[part].has_notes &&
        (longest == part_count || times[part].ticks > times[longest].ticks))
      longest = part;
  }
  for (std::size_t part = 0; part < part_count; ++part) {
    // has_notes must be tested first: when no part has notes, longest is still part_count, which
    // is no index into times.
    if (!times[part].has_notes || times[part].ticks == times[longest].ticks) continue;
    warn(report, Warning::part_length, lines.line_number(times[part].last_line_offset), 1, 1,
         format("part %c lasts %s, but part %c %s", part_letter(part),
                bars_and_ticks(times[part].ticks).c_str(), part_letter(longest),
                bars_and_ticks(times[longest].ticks).c_str()),
         part);
  }
}

}  // namespace

Outcome compile(std::string_view source, const CompileOptions& options) {
  mml::SourceLines lines(source, mml::line_owner, options.observer);
  songfile::SongWriter writer(lines.title(), text::timer_b_byte(lines.timer_b_line()));
  mml::Report report{"", text::KeptDiagnostics(options.most_of_each_code)};
  WarningSet warnings = options.warnings;
  if (warnings.contains(Warning::wrapped)) check_timer_b(lines, report);
  if (warnings.contains(Warning::ignored_line)) check_ignored_lines(lines, report);
  Outcome outcome;
  std::array<mml::PartTime, part_count> times{};
  outcome.ok = run_passes(lines, writer, report, options.observer, warnings, times);
  // The song is finished only after all the passes have ended, so a stopped compile returns no
  // bytes.
  if (outcome.ok) outcome.song = writer.finish();
  if (outcome.ok && warnings.contains(Warning::part_length)) {
    check_part_lengths(times, lines, report);
    // part_ticks stays unset unless the part-length warning is on and the compile succeeded.
    outcome.part_ticks.emplace();
    for (std::size_t part = 0; part < part_count; ++part)
      (*outcome.part_ticks)[part] = times[part].ticks;
  }
  // Console text and diagnostics go out on failure as well, since they tell why there is no song.
  outcome.console = std::move(report.console);
  outcome.diagnostics = report.diagnostics.take();
  return outcome;
}

}  // namespace zqd
