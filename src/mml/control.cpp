// The control commands: loops, switches, voice, value, pan, tempo, volume,
// pitch bend and the marker. Each writes one record; a number that is too
// large is capped or keeps its low 8 bits, never reported.
#include "mml/interpreter.hpp"

#include <algorithm>

namespace zqd::mml {

namespace {

std::uint8_t low_byte(int value) {
  return static_cast<std::uint8_t>(value);
}

}  // namespace

// loop-start: '['
void Interpreter::loop_start() {
  mmlstringpos += 1;
  write_record(songfile::loop_start, 0);
}

// loop-end: ']' [count]      -- no count writes 0
void Interpreter::loop_end() {
  write_record(songfile::loop_end, low_byte(GetThreeDigits2()));
}

// switch: ('*' | 'V') digit
// A non-digit is taken as the value 0, with "error" on the console, and the
// compile goes on; a note written there is lost, so the user is warned.
void Interpreter::switch_command(std::uint8_t code) {
  int value = single_digit_read();
  if (value < 0) {
    report_.console += "error\n";
    std::size_t column = command_column_ + 1;
    char found = at(column);
    std::string message = "'" + std::string(1, at(command_column_)) + "' needs a digit, found " +
                          describe_character(found);
    if (found != '\0') message += ", which is taken as the value 0 and not compiled";
    warning(column, message);
  }
  write_record(code, low_byte(std::clamp(value, 0, 1)));
}

// voice: '@' number3
void Interpreter::voice() {
  write_record(songfile::voice, low_byte(GetThreeDigits()));
}

// value: '#' number3
void Interpreter::value_command() {
  write_record(songfile::value_command, low_byte(GetThreeDigits()));
}

// pan: 'p' digit      -- 0 to 3, in the top two bits
void Interpreter::pan() {
  int value = single_digit_read();
  if (value < 0) {
    error_stop(command_column_ + 1,
               "'p' needs a digit, found " + describe_character(at(command_column_ + 1)));
  }
  write_record(songfile::pan, low_byte(std::min(value, 3) * 64));
}

// tempo: 't' number3      -- a new timer B value
void Interpreter::tempo() {
  write_record(songfile::tempo, low_byte(GetThreeDigits()));
}

// volume: 'v' number2      -- 0 to 15, written as 36 - 2 * volume
void Interpreter::volume() {
  int level = std::min(GetTwoDigits(), 15);
  write_record(songfile::volume, low_byte(36 - 2 * level));
}

// pitch-bend: '!' ['-'] number2
void Interpreter::pitch_bend() {
  std::uint8_t code = songfile::pitch_bend;
  if (at(mmlstringpos + 1) == '-') {
    code = songfile::pitch_bend_down;
    mmlstringpos += 1;
  }
  write_record(code, low_byte(GetTwoDigits()));
}

// marker: 'L'
void Interpreter::marker() {
  mmlstringpos += 1;
  write_record(songfile::marker, 0);
}

}  // namespace zqd::mml
