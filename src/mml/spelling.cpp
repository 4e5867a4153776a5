#include "mml/spelling.hpp"

#include <array>

#include "text/format.hpp"
#include "zqd/vocabulary.hpp"

namespace zqd::mml {

namespace {

constexpr std::size_t event_count = static_cast<std::size_t>(Event::end_of_part) + 1;

// Each event's spelling, read off the vocabulary: the command character, and
// a '-' for the event written when the argument has one.
constexpr std::array<std::array<char, 3>, event_count> spelling_table() {
  std::array<std::array<char, 3>, event_count> spelled{};
  for (const Command& command : commands()) {
    if (command.kind == CommandKind::note) continue;  // notes are spelled by their names
    if (command.event != Event::end_of_part)
      spelled[static_cast<std::size_t>(command.event)] = {command.character, '\0', '\0'};
    if (command.signed_event != Event::end_of_part)
      spelled[static_cast<std::size_t>(command.signed_event)] = {command.character, '-', '\0'};
  }
  return spelled;
}

constexpr auto spellings = spelling_table();

}  // namespace

std::string_view command_of(Event event) {
  return spellings[static_cast<std::size_t>(event)].data();
}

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
  if (code == highest_note_code) return {7, "b+"};
  return {note_key(code) / 12, names[note_key(code) % 12]};
}

std::string command_text(const Record& record) {
  std::string text(command_of(record.event));
  if (event_info(record.event).parameter != Parameter::zero) text += std::to_string(record.value);
  return text;
}

std::string parameter_fault(Event event, std::uint8_t parameter) {
  std::string_view command = command_of(event);
  int size = static_cast<int>(command.size());
  switch (event_info(event).parameter) {
    case Parameter::volume:
      return text::format("volume parameter %d is none that '%.*s' writes (6 to 36, even)",
                          parameter, size, command.data());
    case Parameter::pan:
      return text::format("pan parameter %d is none that '%.*s' writes (0, 64, 128 or 192)",
                          parameter, size, command.data());
    case Parameter::switch_value:
      return text::format("switch parameter %d is none that '%.*s' writes (0 or 1)", parameter,
                          size, command.data());
    case Parameter::bend:
      return text::format("pitch bend %d is more than the 99 that '%.*s' writes", parameter, size,
                          command.data());
    default:
      return text::format("parameter %d is none that '%.*s' writes", parameter, size,
                          command.data());
  }
}

}  // namespace zqd::mml
