// The warnings: likely mistakes that the language forgives silently. Each
// looks at a command just compiled, and none changes a byte of the song file.
#include "mml/interpreter.hpp"
#include "text/format.hpp"

namespace zqd::mml {

namespace {

using text::format;

// A character that a pass would run as a command.
bool is_command(char c) {
  return line_owner[static_cast<unsigned char>(c)] != Owner::comment;
}

}  // namespace

Diagnostic warning_diagnostic(Warning warning, std::size_t line, std::size_t first_column,
                              std::size_t last_column, std::string message) {
  return {Severity::warning,
          std::string(warning_info(warning).name),
          line,
          first_column,
          last_column,
          std::move(message),
          std::nullopt,
          false};
}

std::string Interpreter::written() const {
  return std::string(cursor_.text_from(command_start_));
}

// column-two: a part letter takes the character after it, whatever it is
void Interpreter::check_column_two() {
  const char* second = cursor_.position();
  if (!is_command(*second)) return;
  warning(Warning::column_two, second, second,
          format("'%c' in column 2 is never compiled: the part letter takes the character "
                 "after it; put a blank there",
                 *second));
}

// surplus-digit: digits that no reader took, passed over
void Interpreter::check_after(char command) {
  if (command == 'l' || !is_digit(cursor_.peek())) return;
  const char* first = cursor_.position();
  const char* last = first;
  while (is_digit(last[1])) ++last;
  warning(Warning::surplus_digit, first, last,
          format("'%.*s' is passed over after '%s'", static_cast<int>(last - first + 1), first,
                 written().c_str()));
}

// wrapped: a number kept as its low 8 bits, or capped at `most`
void Interpreter::check_wrapped(int value, int most, bool capped) {
  if (value <= most) return;
  const char* last = cursor_.position() - 1;
  if (capped) {
    warning(Warning::wrapped, command_start_, last,
            format("'%s' is capped at %d", written().c_str(), most));
  } else {
    warning(Warning::wrapped, command_start_, last,
            format("'%s' keeps the low 8 bits of %d: %d", written().c_str(), value, value % 256));
  }
}

// swallowed: 'o' takes the next character as its digit, even a command
void Interpreter::check_octave_digit(char taken) {
  const char* at = command_start_ + 1;
  if (is_digit(taken)) {
    if (taken > '7')
      warning(Warning::wrapped, command_start_, at, format("'o%c' is capped at octave 7", taken));
  } else if (is_command(taken)) {
    warning(Warning::swallowed, at, at,
            format("'o' takes the character after it as its digit: '%c' is lost and the octave "
                   "is 0",
                   taken));
  }
}

// silent-pan: 'p0' sets neither side
void Interpreter::check_pan(int value) {
  if (value > 3) {
    check_wrapped(value, 3, true);
  } else if (value == 0) {
    warning(Warning::silent_pan, command_start_, command_start_ + 1,
            "'p0' sets neither side: the part is silent (as the preview takes it)");
  }
}

// every-part-octave: on a line for every part, '>' and '<' build up
void Interpreter::every_part_octave() {
  warning(Warning::every_part_octave, command_start_, command_start_,
          format("'%c' on a line for every part moves the octave again in each of the ten "
                 "passes: each part starts where the one before left it",
                 *command_start_));
}

// no-length and length-reads-on: 'l' and its forms
void Interpreter::check_default_length(int forms) {
  if (forms == 0) {
    warning(Warning::no_length, command_start_, command_start_,
            "'l' finds no length it knows after it: the default length stays as it was");
  } else if (forms > 1) {
    // the digits and dots that the forms looked at
    const char* end = command_start_ + 1;
    while (is_digit(*end) || *end == '.') ++end;
    warning(Warning::length_reads_on, command_start_, end - 1,
            format("'%.*s' reads on into a second length: the default length is %u ticks",
                   static_cast<int>(end - command_start_), command_start_, default_length_));
  }
}

// unmatched-loop: each part's '[' and ']' in pairs
void Interpreter::open_loop() {
  open_loops_.push_back({line_offset_, command_column(), every_part_});
}

void Interpreter::close_loop() {
  if (!open_loops_.empty()) {
    open_loops_.pop_back();
    return;
  }
  warning(Warning::unmatched_loop, command_start_, command_start_,
          format("']' closes no '[' in part %c", part_letter(part_)));
}

void Interpreter::unclosed_loops() {
  for (const OpenLoop& loop : open_loops_) {
    if (loop.every_part && part_ != 0) continue;
    warning_at(Warning::unmatched_loop, loop.line_offset, loop.column, loop.column,
               format("'[' is never closed in part %c", part_letter(part_)), loop.every_part);
  }
  open_loops_.clear();
}

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace

// part-length: the record just written, in the part's time as the preview
// plays it (zqd::play): what a loop's body took is multiplied by its count
void Interpreter::time_record(std::size_t offset) {
  Timing& time = time_;
  time.part.last_line_offset = line_offset_;
  if (time.ended) return;
  std::uint8_t code = writer_.code_at(offset);
  std::uint8_t parameter = writer_.parameter_at(offset);
  std::optional<Event> event = event_of_code(code);
  switch (*event) {
    case Event::note:
      time.part.has_notes |= parameter != 0;
      time.silent_note = parameter == 0;
      break;
    case Event::tie:
      time.part.has_notes |= time.silent_note;
      time.silent_note = false;
      break;
    case Event::rest: time.silent_note = false; break;
    case Event::loop_start: time.loop_starts.push_back(time.part.ticks); return;
    case Event::loop_end: {
      if (time.loop_starts.empty()) return;  // a ']' with no '[' is passed over
      std::uint64_t start = time.loop_starts.back();
      time.loop_starts.pop_back();
      std::uint64_t body = time.part.ticks - start;
      std::uint64_t times = parameter == 0 ? 2 : parameter;
      std::uint64_t played = body > UINT64_MAX / times ? UINT64_MAX : body * times;
      time.part.ticks = saturating_add(start, played);
      time.ended = parameter == 0;
      return;
    }
    default: return;
  }
  time.part.ticks = saturating_add(time.part.ticks, parameter);
}

}  // namespace zqd::mml
