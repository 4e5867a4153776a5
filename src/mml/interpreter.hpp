// The MML interpreter: one pass over the source per part.
//
// Every command is one character. A pass walks each of its lines with a
// cursor and dispatches each command character to its handler, which reads
// the rest of its command from the line itself and leaves the cursor on the
// first character it did not take. A handler never moves back and always
// moves on, so no line can stall the pass; characters that are no command
// are passed over.
//
// Which lines a pass compiles follows from the first character of each line:
// a part letter there keeps the line for its own pass, and the character in
// column 2 is never a command; any other command character makes the line
// one for every part; anything else makes it a comment. `SourceLines` sorts
// the lines out once by `line_owner`, so a pass is handed only its lines.
//
// Octave and default length carry over from line to line and from pass to
// pass. A syntax error is the error stop: "error" on the console, a
// diagnostic, and the compile ends at once (the `ErrorStop` exception).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mml/cursor.hpp"
#include "mml/source_lines.hpp"
#include "songfile/song_writer.hpp"
#include "text/kept_diagnostics.hpp"
#include "zqd/compile_observer.hpp"
#include "zqd/diagnostic.hpp"
#include "zqd/warnings.hpp"

namespace zqd::mml {

// What a compile tells its user: the console lines ("error") and diagnostics.
struct Report {
  std::string console;
  text::KeptDiagnostics diagnostics;
};

// A warning's diagnostic, its code the warning's name, about no part yet.
Diagnostic warning_diagnostic(Warning warning, std::size_t line, std::size_t first_column,
                              std::size_t last_column, std::string message);

// Thrown by the error stop; the diagnostic is already in the report.
struct ErrorStop {};

// What a line that starts with each byte is.
extern const std::array<Owner, 256> line_owner;

// How long a part plays, as the preview plays it: loops unrolled, a ']0'
// played twice and then the end of the part. Counted for the part-length
// warning, in saturating arithmetic, as the part compiles.
struct PartTime {
  std::uint64_t ticks = 0;
  bool has_notes = false;            // a note that sounds
  std::size_t last_line_offset = 0;  // where the part's last line with a record begins
};

class Interpreter {
 public:
  Interpreter(const SourceLines& source, songfile::SongWriter& writer, Report& report,
              CompileObserver* observer, WarningSet warnings)
      : source_(source),
        writer_(writer),
        report_(report),
        observer_(observer),
        warnings_(warnings.goes_beyond(found_unobserved)),
        asked_(warnings),
        timing_(warnings.contains(Warning::part_length)) {}

  // One pass: compiles `part` (0 is A) from its lines and ends its stream.
  void compile_part(std::size_t part);

  // Each part's time, once its pass has run, when part-length was asked for.
  const std::array<PartTime, part_count>& part_times() const { return part_times_; }

 private:
  // dispatch.cpp
  void compile_line(const SourceLine& line);
  // every handler is inlined into the loop, so the cursor stays in a register
  template <bool observed>
  [[gnu::flatten]] void compile_commands();
  void open_part_line();
  [[gnu::cold, gnu::noinline]] void observe_line();
  [[gnu::noinline]] void report_command(char command, std::size_t record_offset,
                                        bool stopped = false);

  // notes.cpp
  void note(char letter);
  void rest();
  std::uint8_t read_length();

  // tie_length_octave.cpp
  void tie();
  template <bool observed>
  void default_length();
  void octave();
  void octave_up();
  void octave_down();

  // control.cpp
  void loop_start();
  void loop_end();
  void switch_command(Event event);
  void voice();
  void value_command();
  void pan();
  void tempo();
  void volume();
  void pitch_bend();
  void marker();

  // numbers.cpp
  int read_number3();
  int read_count();
  int read_number2();
  int read_digit();
  [[noreturn, gnu::cold, gnu::noinline]] void missing_number(const char* expected);
  [[noreturn, gnu::cold, gnu::noinline]] void error_stop(std::string code, std::size_t column,
                                                         std::string message);
  [[noreturn]] void stop(Diagnostic diagnostic);
  // a warning about the characters from `first` to `last` of the line
  [[gnu::cold, gnu::noinline]] void warning(Warning warning, const char* first, const char* last,
                                            std::string message);
  void warning_at(Warning warning, std::size_t line_offset, std::size_t first, std::size_t last,
                  std::string message, bool every_part);
  Diagnostic diagnostic_here(Severity severity, std::string code, std::size_t column,
                             std::string message) const;

  // warnings.cpp: the likely mistakes, looked for only when asked
  [[gnu::cold, gnu::noinline]] void check_after(char command);
  [[gnu::cold, gnu::noinline]] void check_column_two();
  [[gnu::cold, gnu::noinline]] void check_wrapped(int value, int most, bool capped);
  [[gnu::cold, gnu::noinline]] void check_octave_digit(char taken);
  [[gnu::cold, gnu::noinline]] void check_pan(int value);
  [[gnu::cold, gnu::noinline]] void every_part_octave();
  [[gnu::cold, gnu::noinline]] void check_default_length(int forms);
  [[gnu::cold, gnu::noinline]] void open_loop();
  [[gnu::cold, gnu::noinline]] void close_loop();
  [[gnu::cold, gnu::noinline]] void unclosed_loops();
  [[gnu::cold, gnu::noinline]] void time_record(std::size_t offset);
  std::string written() const;  // the command as written so far

  void write_record(Event event, std::uint8_t parameter) {
    write_code(event_code(event), parameter);
  }
  void write_code(std::uint8_t code, std::uint8_t parameter) {
    if (!writer_.put(code, parameter)) [[unlikely]]
      song_too_long();
  }
  [[noreturn, gnu::cold, gnu::noinline]] void song_too_long();

  std::size_t command_column() const { return cursor_.column_of(command_start_); }

  const SourceLines& source_;
  songfile::SongWriter& writer_;
  Report& report_;
  CompileObserver* observer_;
  // what a pass finds without looking for the warnings: the switch's is its error
  static constexpr WarningSet found_unobserved{Warning::switch_digit};
  bool warnings_;     // look for the warnings that cost a pass work
  WarningSet asked_;  // and give only these
  bool timing_;       // count each part's time, for part-length

  // the pass's time so far, with the loops it is inside of
  struct Timing {
    PartTime part;
    std::vector<std::uint64_t> loop_starts;
    bool ended = false;        // a ']0' ended the part as the preview plays it
    bool silent_note = false;  // a note of no length that a tie would sound
  };
  Timing time_;
  std::array<PartTime, part_count> part_times_{};

  std::size_t part_ = 0;  // the pass

  // the '['s of this pass not yet closed, for the warnings
  struct OpenLoop {
    std::size_t line_offset;
    std::size_t column;
    bool every_part;
  };
  std::vector<OpenLoop> open_loops_;

  // The line being compiled.
  Cursor cursor_;
  const char* command_start_ = nullptr;  // where the command being compiled begins
  // behind the last character that 'l' looked ahead at and used, which may lie
  // past the cursor: in l48 the 8 sets the length but is passed over
  const char* counted_end_ = nullptr;
  std::size_t line_offset_ = 0;
  bool every_part_ = true;  // no part letter opened the line

  // Compile state that carries over from line to line and pass to pass.
  // not bytes: a byte store could alias the cursor and force it back to memory
  unsigned default_length_ = ticks_per_beat;  // in ticks: a quarter note, l4
  unsigned octave_ = 4;                       // 0 to 7
};

}  // namespace zqd::mml
