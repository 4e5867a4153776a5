// The MML interpreter: one pass over the source per part.
//
// Every command is one character. The scanner walks a line column by column
// and hands each character of an enabled line to `selmmlevent`, whose handler
// reads the rest of its command from the line itself and leaves `mmlstringpos`
// on the first column it did not take. A handler never moves the column back
// and always moves it at least one on, so no line can stall the scanner.
//
// Which lines a pass compiles follows from the handlers too: a part letter in
// column 1 enables its line for its own pass only, any other command
// character there makes the line belong to every part, and a character that
// is no command there makes the line a comment. Since the first character
// alone decides, `SourceLines` sorts the lines out once, by asking `owner`,
// which reads the dispatcher's own table, and a pass is handed only the lines
// it compiles.
//
// Octave and default length live here and carry over from line to line and
// from pass to pass; only the per-line scanning values start afresh.
//
// A syntax error is the error stop: "error" on the console, a diagnostic, and
// the compile ends at once (the `ErrorStop` exception carries it out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mml/source_lines.hpp"
#include "songfile/song_writer.hpp"
#include "text/diagnostic.hpp"

namespace zqd::mml {

// What a compile tells its user: the console lines ("error") and diagnostics.
struct Report {
  std::string console;
  std::vector<Diagnostic> diagnostics;
};

// Thrown by the error stop; the diagnostic is already in the report.
struct ErrorStop {};

// Which passes compile a line, by its first character.
enum class Owner { part, every_part, comment };

class Interpreter {
 public:
  Interpreter(const SourceLines& source, songfile::SongWriter& writer, Report& report)
      : source_(source), writer_(writer), report_(report) {}

  // One pass: compiles part `channel` (0 is A) from every line it enables
  // and ends that part's stream.
  void InterpretMML(std::size_t channel);

  // What a line that starts with `first` is, as the dispatcher sees it.
  static Owner owner(char first);

 private:
  using Handler = void (Interpreter::*)();
  struct Handlers;
  static const Handlers handlers_;

  // scanner.cpp
  void scan_line(const MmlLine& line);
  void selmmlevent();
  void part_letter();
  void fallback();

  // notes.cpp
  void note();
  void rest();
  void read_length_suffix();

  // tie_length_octave.cpp
  void tie();
  void default_length();
  void set_default_length(std::uint8_t ticks);
  void octave();
  void octave_up();
  void octave_down();

  // control.cpp
  void loop_start();
  void loop_end();
  void switch_command(std::uint8_t code);
  void switch_star() { switch_command(songfile::switch_star); }
  void switch_v() { switch_command(songfile::switch_v); }
  void voice();
  void value_command();
  void pan();
  void tempo();
  void volume();
  void pitch_bend();
  void marker();

  // numbers.cpp
  int GetThreeDigits();
  int GetThreeDigits2();
  int GetTwoDigits();
  int single_digit_read();
  int read_digits(int most);
  [[noreturn]] void missing_number(const char* expected);
  [[noreturn]] void error_stop(std::size_t column, const std::string& message);
  [[noreturn]] void stop(Diagnostic diagnostic);
  void warning(std::size_t column, const std::string& message);
  std::string_view command_text() const;

  // Writes [notenum][notelength] and returns `notelength` to the default.
  void WriteNote();
  void write_record(std::uint8_t code, std::uint8_t parameter);

  // The character at a 1-based column of the current line; '\0' beyond it.
  char at(std::size_t column) const {
    return column - 1 < Buffer.size() ? Buffer[column - 1] : '\0';
  }
  // The character at the scanner's column.
  char here() const { return at(mmlstringpos); }

  const SourceLines& source_;
  songfile::SongWriter& writer_;
  Report& report_;

  // The pass.
  std::size_t currentchannel = 0;

  // The line being scanned.
  std::string_view Buffer;
  std::size_t line_number_ = 0;     // 1-based, in the source file
  std::size_t mmlstringpos = 1;     // 1-based column of the next character to dispatch
  std::size_t command_column_ = 1;  // where the command being compiled begins
  bool keepgoing = true;            // the line is enabled in this pass
  bool in_every_part_ = true;       // no part letter opened the line

  // Compile state that carries over from line to line and pass to pass.
  std::uint8_t notenum = 0;
  std::uint8_t notelength = 24;
  std::uint8_t defnotelength = 24;  // ticks; a whole note is 96
  std::uint8_t octnum = 4;          // 0 to 7
  std::uint8_t octmult = 48;        // octnum * 12
};

}  // namespace zqd::mml
