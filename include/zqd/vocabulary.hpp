// The one table of the MML's commands.
//
// Every command is one character. This table says, for each, what kind of
// command it is, what it reads after it, which event it writes (and so how
// the listing and the decompiler spell that event), and what it means in a
// composer's words. The interpreter dispatches by it, the analysis classes
// characters by it, and the editors' grammars are generated from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "zqd/events.hpp"

namespace zqd {

// Which handler runs a command: one value per command that behaves its own way.
enum class CommandKind : std::uint8_t {
  none,      // no command: passed over
  line_end,  // LF, NUL or Ctrl-Z: what the interpreter sees of the line ends there
  part_letter,
  note,
  rest,
  tie,
  default_length,
  octave,
  octave_up,
  octave_down,
  loop_start,
  loop_end,
  switch_star,
  switch_v,
  voice,
  value,
  pan,
  tempo,
  volume,
  pitch_bend,
  marker,
};

// What a command is to a composer, and how an editor colours it.
enum class CommandClass : std::uint8_t {
  part_letter,
  note,
  rest,
  tie,
  length,  // sets the default length
  octave,
  control,
  switch_,
  loop,
  marker,
};

// What a command reads after its character.
enum class Argument : std::uint8_t {
  none,
  column_two,      // a part letter in column 1 takes the next character, whatever it is
  note_length,     // a note's accidental, then a length suffix
  length,          // a length suffix, or none for the default length
  length_forms,    // the default length's forms, each tried in turn, or '%' and a number
  any_digit,       // the next character, whatever it is; a digit gives its value
  number3,         // 1 to 3 digits
  number2,         // 1 or 2 digits
  count,           // 0 to 3 digits
  signed_number2,  // an optional '-', then 1 or 2 digits
};

struct ArgumentGrammar {
  Argument argument;
  // as the interpreter's grammar comments write it
  std::string_view rule;
  // What it reads, as a regular expression in the syntax that ECMAScript,
  // Oniguruma and (once translated) Vim share: literals, '\' escapes,
  // [0-9], ?, {m,n}, (?:...) and |. It matches the characters that count,
  // from the one after the command character.
  std::string_view pattern;
};

struct Command {
  char character;
  CommandKind kind;
  CommandClass command_class;
  Argument argument;
  Event event;         // what it writes; end_of_part when it writes nothing
  Event signed_event;  // what it writes when its argument has a '-' (pitch bend down)
  std::string_view name;
  std::string_view meaning;  // one line, in a composer's words
};

namespace detail {

constexpr Event nothing = Event::end_of_part;

// a note's, a rest's and a tie's length suffix; a '%' with no number is an
// error, but still part of the length
#define ZQD_LENGTH_SUFFIX "%[0-9]{0,3}|1\\.?2?(?:6\\.?)?|2\\.?|32?|4\\.?|6|8\\.?"

inline constexpr ArgumentGrammar argument_table[] = {
    {Argument::none, "", ""},
    {Argument::column_two, "any-character", "."},
    {Argument::note_length, "['+' | '-'] length", "[-+]?(?:" ZQD_LENGTH_SUFFIX ")?"},
    {Argument::length,
     "'4' ['.'] | '8' ['.'] | '2' ['.'] | '1' ['.'] ['2'] ['6' ['.']] | '3' ['2'] | '6' | '%' "
     "number3 | nothing",
     ZQD_LENGTH_SUFFIX},
    // Each form looks ahead at the character after the one it took, and what
    // a later form matches there counts, though the cursor does not take it:
    // l48 is 12 ticks. A '%' after a length is an error, read up to the '%'.
    {Argument::length_forms, "length-form... | '%' number3",
     "%[0-9]{0,3}|1(?:[%3]|\\.(?:[%3]|2(?:[%23]|6[%.236]?)?|6[%.236]?)?|2(?:[%23]|6[%.236]?)?|"
     "6[%.236]?)?|2[%.36]?|3[%26]?|4[%.12368]?|6|8[%.1236]?"},
    {Argument::any_digit, "any-character", "."},
    {Argument::number3, "digit [digit [digit]]", "[0-9]{1,3}"},
    {Argument::number2, "digit [digit]", "[0-9]{1,2}"},
    {Argument::count, "[digit [digit [digit]]]", "[0-9]{0,3}"},
    {Argument::signed_number2, "['-'] digit [digit]", "-?[0-9]{0,2}"},
};

#undef ZQD_LENGTH_SUFFIX

// clang-format off
inline constexpr Command command_rows[] = {
    {'[', CommandKind::loop_start, CommandClass::loop, Argument::none, Event::loop_start, nothing,
     "loop start", "begins a passage that the matching ']' repeats"},
    {']', CommandKind::loop_end, CommandClass::loop, Argument::count, Event::loop_end, nothing,
     "loop end", "ends a repeated passage; its number is the repeat count (none writes 0)"},
    {'*', CommandKind::switch_star, CommandClass::switch_, Argument::any_digit, Event::switch_star,
     nothing, "switch *", "sets the '*' switch of the part to 0 or 1"},
    {'V', CommandKind::switch_v, CommandClass::switch_, Argument::any_digit, Event::switch_v,
     nothing, "switch V", "sets the 'V' switch of the part to 0 or 1"},
    {'c', CommandKind::note, CommandClass::note, Argument::note_length, Event::note, nothing,
     "note c", "plays C in the current octave, for the length after it or the default length"},
    {'d', CommandKind::note, CommandClass::note, Argument::note_length, Event::note, nothing,
     "note d", "plays D in the current octave, for the length after it or the default length"},
    {'e', CommandKind::note, CommandClass::note, Argument::note_length, Event::note, nothing,
     "note e", "plays E in the current octave, for the length after it or the default length"},
    {'f', CommandKind::note, CommandClass::note, Argument::note_length, Event::note, nothing,
     "note f", "plays F in the current octave, for the length after it or the default length"},
    {'g', CommandKind::note, CommandClass::note, Argument::note_length, Event::note, nothing,
     "note g", "plays G in the current octave, for the length after it or the default length"},
    {'a', CommandKind::note, CommandClass::note, Argument::note_length, Event::note, nothing,
     "note a", "plays A in the current octave, for the length after it or the default length"},
    {'b', CommandKind::note, CommandClass::note, Argument::note_length, Event::note, nothing,
     "note b", "plays B in the current octave, for the length after it or the default length"},
    {'r', CommandKind::rest, CommandClass::rest, Argument::length, Event::rest, nothing,
     "rest", "is silent for the length after it or the default length"},
    {'&', CommandKind::tie, CommandClass::tie, Argument::length, Event::tie, nothing,
     "tie", "holds the note before it on, for the length after it or the default length"},
    {'l', CommandKind::default_length, CommandClass::length, Argument::length_forms, nothing,
     nothing, "default length", "sets the length of the notes, rests and ties written without one"},
    {'o', CommandKind::octave, CommandClass::octave, Argument::any_digit, nothing, nothing,
     "octave", "sets the octave, 0 to 7; the character after it is always taken"},
    {'@', CommandKind::voice, CommandClass::control, Argument::number3, Event::voice, nothing,
     "voice", "chooses the voice (the instrument) the part plays"},
    {'#', CommandKind::value, CommandClass::control, Argument::number3, Event::value, nothing,
     "value", "writes a value command for the player"},
    {'p', CommandKind::pan, CommandClass::control, Argument::any_digit, Event::pan, nothing,
     "pan", "sends the part to neither side (0), the right (1), the left (2) or both (3)"},
    {'t', CommandKind::tempo, CommandClass::control, Argument::number3, Event::tempo, nothing,
     "tempo", "sets a new timer B value: the higher, the faster"},
    {'>', CommandKind::octave_up, CommandClass::octave, Argument::none, nothing, nothing,
     "octave up", "raises the octave by one, up to 7"},
    {'<', CommandKind::octave_down, CommandClass::octave, Argument::none, nothing, nothing,
     "octave down", "lowers the octave by one, down to 0"},
    {'v', CommandKind::volume, CommandClass::control, Argument::number2, Event::volume, nothing,
     "volume", "sets the part's volume, 0 (softest) to 15 (loudest)"},
    {'!', CommandKind::pitch_bend, CommandClass::control, Argument::signed_number2,
     Event::bend_up, Event::bend_down, "pitch bend", "bends the pitch up, or down after '-', by 0 to 99"},
    {'L', CommandKind::marker, CommandClass::marker, Argument::none, Event::marker, nothing,
     "marker", "marks where the part starts again once it has played to its end"},
};
// clang-format on

constexpr std::array<Command, part_count> part_letter_rows() {
  std::array<Command, part_count> rows{};
  for (std::size_t part = 0; part < part_count; ++part) {
    rows[part] = {part_letter(part),
                  CommandKind::part_letter,
                  CommandClass::part_letter,
                  Argument::column_two,
                  nothing,
                  nothing,
                  "part letter",
                  "in column 1, gives the line to its part alone"};
  }
  return rows;
}

inline constexpr std::array<Command, part_count> part_letter_table = part_letter_rows();

constexpr std::array<std::uint8_t, 256> row_index_table() {
  std::array<std::uint8_t, 256> index{};
  index.fill(0xff);
  for (std::size_t row = 0; row < std::size(command_rows); ++row)
    index[static_cast<unsigned char>(command_rows[row].character)] = static_cast<std::uint8_t>(row);
  return index;
}

inline constexpr std::array<std::uint8_t, 256> row_index = row_index_table();

constexpr std::array<CommandKind, 256> kind_table() {
  std::array<CommandKind, 256> kinds{};
  for (const Command& row : command_rows)
    kinds[static_cast<unsigned char>(row.character)] = row.kind;
  for (const Command& row : part_letter_table)
    kinds[static_cast<unsigned char>(row.character)] = row.kind;
  for (unsigned char end : {'\n', '\0', '\x1a'}) kinds[end] = CommandKind::line_end;
  return kinds;
}

}  // namespace detail

// Every command but the part letters, in the order the compiler has always
// tested them.
constexpr std::span<const Command> commands() {
  return detail::command_rows;
}

// The part letters A to J, which are commands only in column 1.
constexpr std::span<const Command> part_letters() {
  return detail::part_letter_table;
}

// The command a character is, part letters included; nullptr for none.
constexpr const Command* find_command(char c) {
  if (c >= 'A' && c < part_letter(part_count)) return &detail::part_letter_table[c - 'A'];
  std::uint8_t row = detail::row_index[static_cast<unsigned char>(c)];
  return row == 0xff ? nullptr : &detail::command_rows[row];
}

// What kind of command each byte is.
inline constexpr std::array<CommandKind, 256> command_kinds = detail::kind_table();

// The `nth` character of a kind of command, for a dispatcher's case labels:
// the note letters are seven, every other kind but the part letters is one.
constexpr char character_of(CommandKind kind, std::size_t nth = 0) {
  for (const Command& command : detail::command_rows) {
    if (command.kind == kind && nth-- == 0) return command.character;
  }
  throw "no such command";  // only ever evaluated at compile time
}

namespace detail {

constexpr std::size_t event_count = static_cast<std::size_t>(Event::end_of_part) + 1;

// Each event's spelling: the character of the command that writes it, and a
// '-' for the event written when the argument has one.
constexpr std::array<std::array<char, 3>, event_count> spelling_table() {
  std::array<std::array<char, 3>, event_count> spelled{};
  for (const Command& command : command_rows) {
    if (command.kind == CommandKind::note) continue;  // notes are spelled by their names
    if (command.event != Event::end_of_part)
      spelled[static_cast<std::size_t>(command.event)] = {command.character, '\0', '\0'};
    if (command.signed_event != Event::end_of_part)
      spelled[static_cast<std::size_t>(command.signed_event)] = {command.character, '-', '\0'};
  }
  return spelled;
}

inline constexpr auto spellings = spelling_table();

}  // namespace detail

// The command that writes an event, as the listing, the decompiler and the
// messages about song files spell it: "t" for a tempo, "!-" for a bend down,
// "" for a note and the end of a part, which no command spells.
constexpr std::string_view command_spelling(Event event) {
  return detail::spellings[static_cast<std::size_t>(event)].data();
}

constexpr const ArgumentGrammar& argument_grammar(Argument argument) {
  return detail::argument_table[static_cast<std::size_t>(argument)];
}

}  // namespace zqd
