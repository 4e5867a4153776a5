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
void Interpreter::note() {
  notenum = semitone(here());
  mmlstringpos += 1;
  if (here() == '-') {
    mmlstringpos += 1;
    // c in octave 0 has no semitone below it, so the flat is ignored there
    if (octnum != 0) notenum -= 1;
  } else if (here() == '+') {
    mmlstringpos += 1;
    notenum += 1;
  }
  octmult = static_cast<std::uint8_t>(octnum * 12);
  notenum += octmult;
  read_length_suffix();
  WriteNote();
}

// rest: 'r' length
void Interpreter::rest() {
  notenum = songfile::rest;
  mmlstringpos += 1;
  read_length_suffix();
  WriteNote();
}

// length: '4' ['.'] | '8' ['.'] | '2' ['.'] | '1' ['.'] ['2'] ['6' ['.']]
//       | '3' ['2'] | '6' | '%' number3 | nothing
// Sets `notelength`; without a suffix it keeps the default length. Whatever
// the suffix does not take (a second dot, a dot after 6, a 5) is left to the
// scanner, which passes over it.
void Interpreter::read_length_suffix() {
  auto take = [this](char c) {
    if (here() != c) return false;
    mmlstringpos += 1;
    return true;
  };
  if (take('4')) {
    notelength = take('.') ? 36 : 24;
  } else if (take('8')) {
    notelength = take('.') ? 18 : 12;
  } else if (take('2')) {
    notelength = take('.') ? 72 : 48;
  } else if (take('1')) {
    // three tests in a row, each on what the last one left: 1.2 is 8, 1.6 is 6
    notelength = 96;
    if (take('.')) notelength = 144;
    if (take('2')) notelength = 8;
    if (take('6')) notelength = take('.') ? 9 : 6;
  } else if (take('3')) {
    notelength = take('2') ? 3 : 32;
  } else if (take('6')) {
    notelength = 16;
  } else if (here() == '%') {
    notelength = static_cast<std::uint8_t>(GetThreeDigits());
  }
}

}  // namespace zqd::mml
