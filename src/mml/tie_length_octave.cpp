// The tie, the default length and the octave commands.
#include "mml/interpreter.hpp"

#include <algorithm>

namespace zqd::mml {

// tie: '&' length
void Interpreter::tie() {
  notenum = songfile::tie;
  mmlstringpos += 1;
  read_length_suffix();
  WriteNote();
}

void Interpreter::set_default_length(std::uint8_t ticks) {
  notelength = ticks;
  defnotelength = ticks;
}

// default-length: 'l' length-form... | 'l' '%' number3
//
// Unlike a note's suffix, every form is tried in turn, in the order 4, 8, 1,
// 2, 3, 6, %, and each tests the character that the form before it looked
// ahead at. A look-ahead does not move the column; the scanner passes over
// the characters that were taken. So l48 sets 12 (the 8 is seen again by the
// next form), l24 sets 48, l6% sets 16 and l4% starts its number at the '%'.
// A lone 3 sets 32 ticks, as it does after a note, and then looks ahead like
// the other forms do: l36 sets 16 and l3% starts its number at the '%'.
// Nothing recognised leaves the default length as it was.
void Interpreter::default_length() {
  std::size_t q = mmlstringpos + 1;
  char c = at(q);
  // a form's dotted variant takes the dot it looked ahead at
  auto dotted = [&](std::uint8_t plain, std::uint8_t dot) {
    set_default_length(plain);
    c = at(q + 1);
    if (c == '.') {
      set_default_length(dot);
      q += 1;
    }
  };
  auto then = [&](char next, std::uint8_t ticks) {
    c = at(q + 1);
    if (c != next) return false;
    set_default_length(ticks);
    q += 1;
    return true;
  };

  if (c == '4') dotted(24, 36);
  if (c == '8') dotted(12, 18);
  if (c == '1') {
    dotted(96, 144);
    then('2', 8);
    if (then('6', 6)) then('.', 9);
  }
  if (c == '2') dotted(48, 72);
  if (c == '3') {
    if (!then('2', 3)) set_default_length(32);
  }
  if (c == '6') {
    q += 1;
    set_default_length(16);
  }
  if (c == '%') {
    mmlstringpos = q;
    if (at(q) != '%') {
      // the number would begin at this '%' itself, behind a length
      std::string written(Buffer.substr(command_column_ - 1, q + 2 - command_column_));
      error_stop(q + 1,
                 "'%' must follow 'l' directly, but '" + written + "' has a length before it");
    }
    set_default_length(static_cast<std::uint8_t>(GetThreeDigits()));
    return;
  }
  mmlstringpos = q;
}

// octave: 'o' digit      -- the character after 'o' is always taken
void Interpreter::octave() {
  int value = single_digit_read();
  octnum = static_cast<std::uint8_t>(std::clamp(value, 0, 7));
}

// octave-up: '>'
void Interpreter::octave_up() {
  if (octnum < 7) octnum += 1;
  mmlstringpos += 1;
}

// octave-down: '<'
void Interpreter::octave_down() {
  if (octnum > 0) octnum -= 1;
  mmlstringpos += 1;
}

}  // namespace zqd::mml
