// The tie, the default length and the octave commands.
#include <algorithm>

#include "mml/interpreter.hpp"

namespace zqd::mml {

// tie: '&' length
void Interpreter::tie() {
  cursor_.advance();
  write_record(Event::tie, read_length());
}

// default-length: 'l' length-form... | 'l' '%' number3
//
// Unlike a note's suffix, every form is tried in turn, in the order 4, 8, 1,
// 2, 3, 6, %, and each tests the character that the form before it looked
// ahead at. A look-ahead does not move on; what the forms took is passed
// over afterwards. So l48 sets 12 (the 8 is seen again by the next form), l24
// sets 48, l6% sets 16 and l4% starts its number at the '%'. A lone 3 sets 32
// ticks, as it does after a note, and then looks ahead like the other forms
// do: l36 sets 16 and l3% starts its number at the '%'. Nothing recognised
// leaves the default length as it was.
//
// When observed, it also notes the last character a form matched, which may
// lie past what the cursor takes: in l48 the 8 sets the length.
template <bool observed>
void Interpreter::default_length() {
  const char* q = command_start_ + 1;  // behind the character the forms look at
  const char* taken = q;               // behind the last character a form took
  char c = *q;  // kept in a register: a store to the length could alias the line
  [[maybe_unused]] const char* at = q;  // where c is
  [[maybe_unused]] const char* counted = command_start_;
  auto is = [&](char form) {
    if (c != form) return false;
    if constexpr (observed) counted = std::max(counted, at);
    return true;
  };
  auto look_ahead = [&] {
    c = q[1];
    if constexpr (observed) at = q + 1;
  };
  auto set = [&](std::uint8_t ticks, const char* from) {
    default_length_ = ticks;
    taken = std::max(taken, from + 1);
  };
  // a form's dotted variant takes the dot it looked ahead at
  auto dotted = [&](std::uint8_t plain, std::uint8_t dot) {
    set(plain, q);
    look_ahead();
    if (is('.')) set(dot, ++q);
  };
  auto then = [&](char next, std::uint8_t ticks) {
    look_ahead();
    if (!is(next)) return false;
    set(ticks, ++q);
    return true;
  };

  int forms = 0;  // how many forms began, for the warnings
  if (is('4') && ++forms) dotted(24, 36);
  if (is('8') && ++forms) dotted(12, 18);
  if (is('1') && ++forms) {
    dotted(96, 144);
    then('2', 8);
    if (then('6', 6)) then('.', 9);
  }
  if (is('2') && ++forms) dotted(48, 72);
  if (is('3') && ++forms && !then('2', 3)) set(32, q);
  if (is('6') && ++forms) set(16, q++);
  if (c == '%') {
    if constexpr (observed) counted_end_ = q + 1 + (*q != '%');  // l4% read up to its '%'
    cursor_.move_to(q);
    if (*q != '%') {
      // the number would begin at this '%' itself, behind a length
      std::string written(command_start_, q + 2);
      error_stop("percent-after-length", cursor_.column_of(q + 1),
                 "'%' must follow 'l' directly, but '" + written + "' has a length before it");
    }
    cursor_.advance();
    int ticks = read_number3();
    if (warnings_) check_wrapped(ticks, 255, false);
    default_length_ = static_cast<std::uint8_t>(ticks);
    return;
  }
  // what the forms took are digits and dots, which would be passed over anyway
  cursor_.move_to(std::max(q, taken));
  if constexpr (observed) counted_end_ = counted + 1;
  if (warnings_) check_default_length(forms);
}

template void Interpreter::default_length<false>();
template void Interpreter::default_length<true>();

// octave: 'o' digit      -- the character after 'o' is always taken
void Interpreter::octave() {
  int digit = read_digit();
  if (warnings_) check_octave_digit(command_start_[1]);
  octave_ = static_cast<unsigned>(std::clamp(digit, 0, 7));
}

// octave-up: '>'
void Interpreter::octave_up() {
  if (octave_ < 7) octave_ += 1;
  cursor_.advance();
  if (warnings_ && every_part_) every_part_octave();
}

// octave-down: '<'
void Interpreter::octave_down() {
  if (octave_ > 0) octave_ -= 1;
  cursor_.advance();
  if (warnings_ && every_part_) every_part_octave();
}

}  // namespace zqd::mml
