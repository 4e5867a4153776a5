// Notes, rests and the length suffix they share with the tie.
#include "mml/interpreter.hpp"

namespace zqd::mml {

namespace {

// Semitone of each note letter within its octave.
std::uint8_t semitone(char letter) {
  switch (letter) {
    case 'c': return 1;
    case 'd': return 3;
    case 'e': return 5;
    case 'f': return 6;
    case 'g': return 8;
    case 'a': return 10;
    default: return 12;  // 'b'
  }
}

}  // namespace

// note: note-letter ['+' | '-'] length
void Interpreter::note(char letter) {
  auto code = static_cast<std::uint8_t>(semitone(letter) + octave_ * 12);
  cursor_.advance();
  if (cursor_.take('-')) {
    // c in octave 0 has no semitone below it, so the flat is ignored there
    if (octave_ != 0) code -= 1;
  } else if (cursor_.take('+')) {
    code += 1;
  }
  write_code(code, read_length());
}

// rest: 'r' length
void Interpreter::rest() {
  cursor_.advance();
  write_record(Event::rest, read_length());
}

// length: '4' ['.'] | '8' ['.'] | '2' ['.'] | '1' ['.'] ['2'] ['6' ['.']]
//       | '3' ['2'] | '6' | '%' number3 | nothing
// Without a suffix the length is the default length. Whatever the suffix does
// not take (a second dot, a dot after 6, a 5) is passed over.
std::uint8_t Interpreter::read_length() {
  if (cursor_.take('4')) return cursor_.take('.') ? 36 : 24;
  if (cursor_.take('8')) return cursor_.take('.') ? 18 : 12;
  if (cursor_.take('2')) return cursor_.take('.') ? 72 : 48;
  if (cursor_.take('1')) {
    // three tests in a row, each on what the last one left: 1.2 is 8, 1.6 is 6
    std::uint8_t ticks = 96;
    if (cursor_.take('.')) ticks = 144;
    if (cursor_.take('2')) ticks = 8;
    if (cursor_.take('6')) ticks = cursor_.take('.') ? 9 : 6;
    return ticks;
  }
  if (cursor_.take('3')) return cursor_.take('2') ? 3 : 32;
  if (cursor_.take('6')) return 16;
  if (cursor_.take('%')) return static_cast<std::uint8_t>(read_number3());
  return default_length_;
}

}  // namespace zqd::mml
