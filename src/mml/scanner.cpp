// The line scanner, the dispatcher and the part letters.
#include "mml/interpreter.hpp"

#include <array>
#include <string_view>

namespace zqd::mml {

// The command characters and their handlers; every other byte falls back.
struct Interpreter::Handlers {
  std::array<Handler, 256> table;

  std::array<bool, 256> commands{};

  constexpr Handlers() {
    table.fill(&Interpreter::fallback);
    for (char part = 'A'; part <= 'J'; ++part) set(part, &Interpreter::part_letter);
    for (char letter : std::string_view("cdefgab")) set(letter, &Interpreter::note);
    set('[', &Interpreter::loop_start);
    set(']', &Interpreter::loop_end);
    set('*', &Interpreter::switch_star);
    set('V', &Interpreter::switch_v);
    set('r', &Interpreter::rest);
    set('&', &Interpreter::tie);
    set('l', &Interpreter::default_length);
    set('o', &Interpreter::octave);
    set('@', &Interpreter::voice);
    set('#', &Interpreter::value_command);
    set('p', &Interpreter::pan);
    set('t', &Interpreter::tempo);
    set('>', &Interpreter::octave_up);
    set('<', &Interpreter::octave_down);
    set('v', &Interpreter::volume);
    set('!', &Interpreter::pitch_bend);
    set('L', &Interpreter::marker);
  }
  constexpr void set(char c, Handler handler) {
    table[static_cast<unsigned char>(c)] = handler;
    commands[static_cast<unsigned char>(c)] = true;
  }
  Handler operator[](char c) const { return table[static_cast<unsigned char>(c)]; }
  bool is_command(char c) const { return commands[static_cast<unsigned char>(c)]; }
};

constinit const Interpreter::Handlers Interpreter::handlers_{};

void Interpreter::InterpretMML(std::size_t channel) {
  currentchannel = channel;
  source_.for_each_line(channel, [this](const MmlLine& line) { scan_line(line); });
  writer_.endtrack(currentchannel);
  if (!writer_.fits()) {
    stop({Severity::error, 0, 0,
          std::string("the song is too long: part ") + songfile::part_letter(currentchannel) +
              " ends beyond the 65535 bytes that the header's offsets can reach"});
  }
}

// line: { command-character | other-character }
void Interpreter::scan_line(const MmlLine& line) {
  Buffer = line.text;
  line_number_ = line.number;
  mmlstringpos = 1;
  keepgoing = true;
  in_every_part_ = true;
  // a line that gets disabled stays so, and the rest of it has no effect
  while (keepgoing && mmlstringpos <= Buffer.size()) {
    selmmlevent();
    // past column 1 a character that is no command is only passed over, so
    // a run of them (blanks, mostly) is passed over at once
    std::size_t column = mmlstringpos;
    while (column <= Buffer.size() && !handlers_.is_command(Buffer[column - 1])) ++column;
    mmlstringpos = column;
  }
}

Owner Interpreter::owner(char first) {
  if (!handlers_.is_command(first)) return Owner::comment;
  return handlers_[first] == &Interpreter::part_letter ? Owner::part : Owner::every_part;
}

// The tokens are distinct single characters, so a table finds the same
// handler as testing them one by one in any order.
void Interpreter::selmmlevent() {
  command_column_ = mmlstringpos;
  (this->*handlers_[here()])();
}

// part-line: part-letter any-character line
// In column 1 a part letter keeps the line for its own pass; the character in
// column 2 is never a command. Anywhere else the letter has no effect.
void Interpreter::part_letter() {
  if (mmlstringpos == 1) {
    keepgoing = static_cast<std::size_t>(here() - 'A') == currentchannel;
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
