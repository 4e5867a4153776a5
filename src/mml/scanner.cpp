// The pass over a part's lines, the dispatcher and the part letters.
#include <string_view>

#include "mml/interpreter.hpp"
#include "text/format.hpp"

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
  if (warnings_) unclosed_loops();
  if (!writer_.end_part(part)) {
    // what follows the part's end record is what the header can't point at
    std::size_t next = writer_.position() + 2;
    std::string what = part + 1 < part_count
                           ? text::format("part %c would begin", part_letter(part + 1))
                           : std::string("the voice table after part J would lie");
    stop({Severity::error, "song-too-long", 0, 0, 0,
          text::format("the song is too long: %s at 0x%zx, beyond the 0xffff that the header's "
                       "16-bit offsets reach",
                       what.c_str(), next),
          part, false});
  }
}

// line: [part-letter any-character] { command | other-character }
void Interpreter::compile_line(const SourceLine& line) {
  cursor_ = Cursor(line.text, line.readable_end);
  line_offset_ = line.offset;
  every_part_ = line.every_part;
  if (!every_part_) open_part_line();
  if (observer_ || warnings_) [[unlikely]] {
    compile_commands<true>();
  } else {
    compile_commands<false>();
  }
}

// In column 1 a part letter keeps the line for its own pass, and the
// character in column 2 is never a command, whatever it is.
void Interpreter::open_part_line() {
  command_start_ = cursor_.position();
  cursor_.advance();
  if (warnings_) check_column_two();
  cursor_.take_any();
  if (observer_) report_command(*command_start_, writer_.position());
}

// Runs each command of the line in turn, and walks over the characters that
// are no command. The tokens are distinct single characters, so a switch
// finds the same handler as testing them one by one in any order. The whole
// loop is one function, so that the cursor stays in a register.
template <bool observed>
void Interpreter::compile_commands() {
  for (;;) {
    char command = cursor_.peek();
    command_start_ = cursor_.position();
    [[maybe_unused]] std::size_t record_offset = observed ? writer_.position() : 0;
    switch (command) {
      case '\n':
      case '\0':
      case text::ctrl_z: return;
      case '[': loop_start(); break;
      case ']': loop_end(); break;
      case '*': switch_command(Event::switch_star); break;
      case 'V': switch_command(Event::switch_v); break;
      case 'c':
      case 'd':
      case 'e':
      case 'f':
      case 'g':
      case 'a':
      case 'b': note(command); break;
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
      default:
        // no command: blanks mostly, and part letters past column 1
        cursor_.advance();
        if (!passed_over[static_cast<unsigned char>(cursor_.peek())]) continue;
        // a longer run: long lines of blanks go 16 at a time
        cursor_.skip_blanks_in_blocks();
        while (passed_over[static_cast<unsigned char>(cursor_.peek())]) cursor_.advance();
        continue;
    }
    if constexpr (observed) {
      if (warnings_) check_after(command);
      if (observer_) report_command(command, record_offset);
    }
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
    seen.code = writer_.code_at(record_offset);
    seen.parameter = writer_.parameter_at(record_offset);
  }
  seen.octave = static_cast<int>(octave_);
  seen.default_length = static_cast<int>(default_length_);
  observer_->command(seen);
}

[[noreturn]] void Interpreter::song_too_long() {
  error_stop("song-too-long", command_column(),
             "the song is too long: its song file passes the 65535 bytes that the header's "
             "offsets can reach");
}

}  // namespace zqd::mml
