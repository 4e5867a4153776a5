// Notes, rests and the length suffix they share with the tie.
#include "mml/interpreter.hpp"

namespace zqd::mml {

namespace {

// Semitone of each note letter within its octave, from 'a' to 'g'.
constexpr std::uint8_t semitone_of[] = {10, 12, 1, 3, 5, 6, 8};

}  // namespace

// note: note-letter ['+' | '-'] length
void Interpreter::note(char letter) {
  auto code = static_cast<std::uint8_t>(semitone_of[letter - 'a'] + octave_ * 12);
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
  // the first character alone tells the forms apart
  switch (cursor_.peek()) {
    case '4': cursor_.advance(); return cursor_.take('.') ? 36 : 24;
    case '8': cursor_.advance(); return cursor_.take('.') ? 18 : 12;
    case '2': cursor_.advance(); return cursor_.take('.') ? 72 : 48;
    case '1': {
      cursor_.advance();
      // three tests in a row, each on what the last one left: 1.2 is 8, 1.6 is 6
      std::uint8_t ticks = 96;
      if (cursor_.take('.')) ticks = 144;
      if (cursor_.take('2')) ticks = 8;
      if (cursor_.take('6')) ticks = cursor_.take('.') ? 9 : 6;
      return ticks;
    }
    case '3': cursor_.advance(); return cursor_.take('2') ? 3 : 32;
    case '6': cursor_.advance(); return 16;
    case '%': {
      cursor_.advance();
      int ticks = read_number3();
      if (warnings_) check_wrapped(ticks, 255, false);
      return static_cast<std::uint8_t>(ticks);
    }
    default: return static_cast<std::uint8_t>(default_length_);
  }
}

}  // namespace zqd::mml
