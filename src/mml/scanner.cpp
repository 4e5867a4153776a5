// The pass over a part's lines, the dispatcher and the part letters.
#include <string_view>

#include "mml/interpreter.hpp"

namespace zqd::mml {

namespace {

constexpr std::string_view commands_but_part_letters = "[]*Vcdefgabr&lo@#pt><v!L";

constexpr std::array<Owner, 256> owner_table() {
  std::array<Owner, 256> owner{};
  owner.fill(Owner::comment);
  for (char c : commands_but_part_letters) owner[static_cast<unsigned char>(c)] = Owner::every_part;
  for (std::size_t part = 0; part < part_count; ++part) {
    owner[static_cast<unsigned char>(part_letter(part))] =
        static_cast<Owner>(static_cast<std::size_t>(Owner::part_a) + part);
  }
  return owner;
}

// The characters that a pass walks over without a handler: every byte that is
// neither a command (past column 1 a part letter does nothing) nor a line end.
constexpr std::array<bool, 256> passed_over_table() {
  std::array<bool, 256> passed{};
  passed.fill(true);
  for (char c : commands_but_part_letters) passed[static_cast<unsigned char>(c)] = false;
  for (char c : {'\n', '\0', text::ctrl_z}) passed[static_cast<unsigned char>(c)] = false;
  return passed;
}

constexpr std::array<bool, 256> passed_over = passed_over_table();

}  // namespace

constinit const std::array<Owner, 256> line_owner = owner_table();

void Interpreter::compile_part(std::size_t part) {
  part_ = part;
  source_.for_each_line(part, [this](const SourceLine& line) { compile_line(line); });
  if (!writer_.end_part(part)) {
    stop({Severity::error, "song-too-long", 0, 0, 0,
          std::string("the song is too long: part ") + part_letter(part) +
              " ends beyond the 65535 bytes that the header's offsets can reach",
          part, false});
  }
}

// line: [part-letter any-character] { command | other-character }
void Interpreter::compile_line(const SourceLine& line) {
  cursor_ = Cursor(line.text);
  line_offset_ = line.offset;
  every_part_ = line.every_part;
  if (!every_part_) open_part_line();
  for (;;) {
    char c = cursor_.peek();
    if (passed_over[static_cast<unsigned char>(c)]) {
      do cursor_.advance();
      while (passed_over[static_cast<unsigned char>(cursor_.peek())]);
      continue;
    }
    if (cursor_.at_end()) return;
    command_start_ = cursor_.position();
    std::size_t record_offset = writer_.position();
    dispatch(c);
    if (observer_) [[unlikely]]
      report_command(c, record_offset);
  }
}

// In column 1 a part letter keeps the line for its own pass, and the
// character in column 2 is never a command, whatever it is.
void Interpreter::open_part_line() {
  command_start_ = cursor_.position();
  cursor_.advance();
  cursor_.take_any();
  if (observer_) report_command(*command_start_, writer_.position());
}

// The tokens are distinct single characters, so a switch finds the same
// handler as testing them one by one in any order.
void Interpreter::dispatch(char command) {
  switch (command) {
    case '[': return loop_start();
    case ']': return loop_end();
    case '*': return switch_command(Event::switch_star);
    case 'V': return switch_command(Event::switch_v);
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'g':
    case 'a':
    case 'b': return note(command);
    case 'r': return rest();
    case '&': return tie();
    case 'l': return default_length();
    case 'o': return octave();
    case '@': return voice();
    case '#': return value_command();
    case 'p': return pan();
    case 't': return tempo();
    case '>': return octave_up();
    case '<': return octave_down();
    case 'v': return volume();
    case '!': return pitch_bend();
    case 'L': return marker();
    default: cursor_.advance();  // not reached: the pass walks over the rest
  }
}

void Interpreter::report_command(char command, std::size_t record_offset) {
  CompiledCommand seen{};
  seen.part = part_;
  seen.every_part = every_part_;
  seen.line = source_.line_number(line_offset_);
  seen.first_column = command_column();
  seen.last_column = std::max(seen.first_column, cursor_.column() - 1);
  seen.command = command;
  seen.wrote_record = writer_.position() != record_offset;
  if (seen.wrote_record) {
    seen.record_offset = record_offset;
    seen.code = writer_.byte_at(record_offset);
    seen.parameter = writer_.byte_at(record_offset + 1);
  }
  seen.octave = octave_;
  seen.default_length = default_length_;
  observer_->command(seen);
}

[[noreturn]] void Interpreter::song_too_long() {
  error_stop("song-too-long", command_column(),
             "the song is too long: its song file passes the 65535 bytes that the header's "
             "offsets can reach");
}

}  // namespace zqd::mml
