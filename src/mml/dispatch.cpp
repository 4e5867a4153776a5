// The pass over a part's lines and the dispatcher, both read off the
// command vocabulary.
#include <string_view>

#include "mml/interpreter.hpp"
#include "text/format.hpp"
#include "zqd/vocabulary.hpp"

namespace zqd::mml {

namespace {

constexpr std::array<Owner, 256> owner_table() {
  std::array<Owner, 256> owner{};
  for (std::size_t c = 0; c < 256; ++c) {
    switch (command_kinds[c]) {
      case CommandKind::none:
      case CommandKind::line_end: owner[c] = Owner::comment; break;
      case CommandKind::part_letter:
        owner[c] = static_cast<Owner>(static_cast<std::size_t>(Owner::part_a) + (c - 'A'));
        break;
      default: owner[c] = Owner::every_part;
    }
  }
  return owner;
}

// The characters that a pass walks over without a handler: every byte that is
// neither a command (past column 1 a part letter does nothing) nor a line end.
constexpr std::array<bool, 256> passed_over_table() {
  std::array<bool, 256> passed{};
  for (std::size_t c = 0; c < 256; ++c)
    passed[c] =
        command_kinds[c] == CommandKind::none || command_kinds[c] == CommandKind::part_letter;
  return passed;
}

constexpr std::array<bool, 256> passed_over = passed_over_table();

static_assert(command_kinds[static_cast<unsigned char>(text::ctrl_z)] == CommandKind::line_end);

}  // namespace

constinit const std::array<Owner, 256> line_owner = owner_table();

void Interpreter::compile_part(std::size_t part) {
  part_ = part;
  if (timing_) time_ = {};
  source_.for_each_line(part, [this](const SourceLine& line) { compile_line(line); });
  if (timing_) part_times_[part] = time_.part;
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
  if (observer_ && (!every_part_ || part_ == 0)) [[unlikely]]
    observe_line();
  if (!every_part_) open_part_line();
  if (observer_ || warnings_) [[unlikely]] {
    compile_commands<true>();
  } else {
    compile_commands<false>();
  }
}

// The line as the observer sees it: as far as the interpreter reads it.
void Interpreter::observe_line() {
  const char* end = cursor_.position();
  while (!text::is_line_end(*end)) ++end;
  observer_->line(
      {source_.line_number(line_offset_), cursor_.text_from_to(end), ObservedLine::Kind::compiled});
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
// are no command. The case labels come from the vocabulary; as distinct
// single characters, a switch finds the same handler as testing them one by
// one in the vocabulary's order. The whole loop is one function, so that the
// cursor stays in a register.
template <bool observed>
void Interpreter::compile_commands() {
  using K = CommandKind;
  for (;;) {
    char command = cursor_.peek();
    command_start_ = cursor_.position();
    [[maybe_unused]] std::size_t record_offset = observed ? writer_.position() : 0;
    switch (command) {
      case '\n':
      case '\0':
      case text::ctrl_z: return;
      case character_of(K::loop_start): loop_start(); break;
      case character_of(K::loop_end): loop_end(); break;
      case character_of(K::switch_star): switch_command(Event::switch_star); break;
      case character_of(K::switch_v): switch_command(Event::switch_v); break;
      case character_of(K::note, 0):
      case character_of(K::note, 1):
      case character_of(K::note, 2):
      case character_of(K::note, 3):
      case character_of(K::note, 4):
      case character_of(K::note, 5):
      case character_of(K::note, 6): note(command); break;
      case character_of(K::rest): rest(); break;
      case character_of(K::tie): tie(); break;
      case character_of(K::default_length): default_length<observed>(); break;
      case character_of(K::octave): octave(); break;
      case character_of(K::voice): voice(); break;
      case character_of(K::value): value_command(); break;
      case character_of(K::pan): pan(); break;
      case character_of(K::tempo): tempo(); break;
      case character_of(K::octave_up): octave_up(); break;
      case character_of(K::octave_down): octave_down(); break;
      case character_of(K::volume): volume(); break;
      case character_of(K::pitch_bend): pitch_bend(); break;
      case character_of(K::marker): marker(); break;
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
      if (timing_ && writer_.position() != record_offset) time_record(record_offset);
      if (observer_) report_command(command, record_offset);
    }
  }
}

static_assert(commands().size() == 24, "a new command needs its case in the dispatcher");

void Interpreter::report_command(char command, std::size_t record_offset, bool stopped) {
  CompiledCommand seen{};
  seen.stopped = stopped;
  seen.part = part_;
  seen.every_part = every_part_;
  seen.line = source_.line_number(line_offset_);
  seen.first_column = command_column();
  const char* last = cursor_.position();
  if (command_kinds[static_cast<unsigned char>(command)] == CommandKind::default_length)
    last = std::max(last, counted_end_);
  seen.last_column = std::max(seen.first_column, cursor_.column_of(last) - 1);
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
