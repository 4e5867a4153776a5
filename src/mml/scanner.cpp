// The line scanner, the dispatcher and the part letters.
#include "mml/interpreter.hpp"

namespace zqd::mml {

void Interpreter::InterpretMML(std::size_t channel) {
  currentchannel = channel;
  for (std::size_t index = first_mml_line; index < source_.line_count(); ++index) {
    scan_line(index);
  }
  writer_.endtrack(currentchannel);
  if (!writer_.fits()) {
    stop({Severity::error, 0, 0,
          std::string("the song is too long: part ") + songfile::part_letter(currentchannel) +
              " ends beyond the 65535 bytes that the header's offsets can reach"});
  }
}

// line: { command-character | other-character }
void Interpreter::scan_line(std::size_t index) {
  Buffer = source_.line(index);
  line_number_ = index + 1;
  mmlstringpos = 1;
  keepgoing = true;
  in_every_part_ = true;
  // a line that gets disabled stays so, and the rest of it has no effect
  while (keepgoing && mmlstringpos <= Buffer.size()) selmmlevent();
}

// The tokens are distinct single characters, so a switch finds the same
// handler as testing them one by one in any order.
void Interpreter::selmmlevent() {
  command_column_ = mmlstringpos;
  char c = here();
  switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'H':
    case 'I':
    case 'J': part_letter(static_cast<std::size_t>(c - 'A')); break;
    case '[': loop_start(); break;
    case ']': loop_end(); break;
    case '*': switch_command(songfile::switch_star); break;
    case 'V': switch_command(songfile::switch_v); break;
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'g':
    case 'a':
    case 'b': note(); break;
    case 'r': rest(); break;
    case '&': tie(); break;
    case 'l': default_length(); break;
    case 'o': octave(); break;
    case '@': voice(); break;
    case '#': value_command(); break;
    case 'p': pan(); break;
    case 't': tempo(); break;
    case '>': octave_up(); break;
    case '<': octave_down(); break;
    case 'v': volume(); break;
    case '!': pitch_bend(); break;
    case 'L': marker(); break;
    default: fallback(); break;
  }
}

// part-line: part-letter any-character line
// In column 1 a part letter keeps the line for its own pass; the character in
// column 2 is never a command. Anywhere else the letter has no effect.
void Interpreter::part_letter(std::size_t part) {
  if (mmlstringpos == 1) {
    keepgoing = part == currentchannel;
    in_every_part_ = false;
    mmlstringpos += 2;
  } else {
    mmlstringpos += 1;
  }
}

// A character that is no command: in column 1 it makes the line a comment,
// elsewhere it is passed over.
void Interpreter::fallback() {
  if (mmlstringpos == 1) keepgoing = false;
  mmlstringpos += 1;
}

void Interpreter::write_record(std::uint8_t code, std::uint8_t parameter) {
  writer_.write_record(code, parameter);
  if (!writer_.fits()) {
    error_stop(command_column_,
               "the song is too long: its song file passes the 65535 bytes that "
               "the header's offsets can reach");
  }
}

void Interpreter::WriteNote() {
  write_record(notenum, notelength);
  notelength = defnotelength;
}

}  // namespace zqd::mml
