// The control commands: loops, switches, voice, value, pan, tempo, volume,
// pitch bend and the marker. Each writes one record; a number that is too
// large is capped or keeps its low 8 bits, which only the `wrapped` warning
// reports.
#include <algorithm>

#include "mml/interpreter.hpp"

namespace zqd::mml {

namespace {

std::uint8_t encode(Event event, int value) {
  return encode_parameter(event_info(event).parameter, value);
}

}  // namespace

// loop-start: '['
void Interpreter::loop_start() {
  cursor_.advance();
  if (warnings_) open_loop();
  write_record(Event::loop_start, 0);
}

// loop-end: ']' [count]      -- no count writes 0
void Interpreter::loop_end() {
  int count = read_count();
  if (warnings_) {
    close_loop();
    check_wrapped(count, 255, false);
  }
  write_record(Event::loop_end, encode(Event::loop_end, count));
}

// switch: ('*' | 'V') digit
// A non-digit is taken as the value 0, with "error" on the console, and the
// compile goes on; a note written there is lost, so the user is warned.
void Interpreter::switch_command(Event event) {
  int value = read_digit();
  if (value < 0) {
    report_.console += "error\n";
    const char* digit = command_start_ + 1;
    std::string message = "'" + std::string(1, *command_start_) + "' needs a digit, found " +
                          describe_character(*digit);
    if (!text::is_line_end(*digit)) message += ", which is taken as the value 0 and not compiled";
    warning(Warning::switch_digit, digit, digit, std::move(message));
  }
  if (warnings_) check_wrapped(value, 1, true);
  write_record(event, encode(event, std::clamp(value, 0, 1)));
}

// voice: '@' number3
void Interpreter::voice() {
  cursor_.advance();
  int voice = read_number3();
  if (warnings_) check_wrapped(voice, 255, false);
  write_record(Event::voice, encode(Event::voice, voice));
}

// value: '#' number3
void Interpreter::value_command() {
  cursor_.advance();
  int value = read_number3();
  if (warnings_) check_wrapped(value, 255, false);
  write_record(Event::value, encode(Event::value, value));
}

// pan: 'p' digit      -- 0 to 3
void Interpreter::pan() {
  int value = read_digit();
  if (value < 0) {
    error_stop("missing-digit", command_column() + 1,
               "'p' needs a digit, found " + describe_character(command_start_[1]));
  }
  if (warnings_) check_pan(value);
  write_record(Event::pan, encode(Event::pan, std::min(value, 3)));
}

// tempo: 't' number3      -- a new timer B value
void Interpreter::tempo() {
  cursor_.advance();
  int timer_b = read_number3();
  if (warnings_) check_wrapped(timer_b, 255, false);
  write_record(Event::tempo, encode(Event::tempo, timer_b));
}

// volume: 'v' number2      -- 0 to 15
void Interpreter::volume() {
  cursor_.advance();
  int level = read_number2();
  if (warnings_) check_wrapped(level, 15, true);
  write_record(Event::volume, encode(Event::volume, std::min(level, 15)));
}

// pitch-bend: '!' ['-'] number2
void Interpreter::pitch_bend() {
  cursor_.advance();
  Event event = cursor_.take('-') ? Event::bend_down : Event::bend_up;
  write_record(event, encode(event, read_number2()));
}

// marker: 'L'
void Interpreter::marker() {
  cursor_.advance();
  write_record(Event::marker, 0);
}

}  // namespace zqd::mml
