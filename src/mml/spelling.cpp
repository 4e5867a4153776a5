/*
 * Turns compiled records back into MML spelling and into one-line descriptions. `describe_record`
 * goes by the kind of parameter an event has: a length is worded in ticks with its suffix, after
 * the name when it is a note, and anything else is shown as its command.
 */
#include "mml/spelling.hpp"

#include <array>

#include "text/format.hpp"
#include "zqd/vocabulary.hpp"

namespace zqd::mml {

// The inverse of `Interpreter::read_length`, so a change to the suffixes there must be matched
// here. Where two spellings give the same ticks one is chosen: 8 is "12", though "1.2" reads the
// same.
std::string_view length_suffix(std::uint8_t ticks) {
  switch (ticks) {
    case 144: return "1.";
    case 96: return "1";
    case 72: return "2.";
    case 48: return "2";
    case 36: return "4.";
    case 32: return "3";
    case 24: return "4";
    case 18: return "8.";
    case 16: return "6";
    case 12: return "8";
    case 9: return "16.";
    case 8: return "12";
    case 6: return "16";
    case 3: return "32";
    default: return "";
  }
}

NoteName note_name(std::uint8_t code) {
  static constexpr std::array<std::string_view, 12> names = {"c",  "c+", "d",  "d+", "e",  "f",
                                                             "f+", "g",  "g+", "a",  "a+", "b"};
  // Plain division would put this code in octave 8, which the interpreter's range of 0 to 7 lacks.
  if (code == highest_note_code) return {7, "b+"};
  return {note_key(code) / 12, names[note_key(code) % 12]};
}

std::string command_text(const Record& record) {
  std::string text(command_spelling(record.event));
  if (event_info(record.event).parameter != Parameter::zero) text += std::to_string(record.value);
  return text;
}

namespace {

std::string ticks(std::uint8_t length) {
  std::string_view suffix = mml::length_suffix(length);
  // 100 has no suffix and gives "100 ticks"; 24 gives "24 ticks (4)".
  if (suffix.empty()) return text::format("%d ticks", length);
  return text::format("%d ticks (%.*s)", length, static_cast<int>(suffix.size()), suffix.data());
}

}  // namespace

std::string describe_record(const Record& record) {
  std::string meaning;
  switch (event_info(record.event).parameter) {
    case Parameter::length:
      if (record.event == Event::note) {
        NoteName note = note_name(record.code);
        // Padding the name to two characters keeps "c" and "c+" aligned.
        meaning = text::format("o%d %-2.*s ", note.octave, static_cast<int>(note.name.size()),
                               note.name.data());
      }
      meaning += ticks(record.parameter);
      break;
    default: meaning = command_text(record);
  }
  return text::format("%-10.*s %s", static_cast<int>(event_info(record.event).name.size()),
                      event_info(record.event).name.data(), meaning.c_str());
}

}  // namespace zqd::mml
