#include "mml/spelling.hpp"

#include <array>

#include "text/format.hpp"

namespace zqd::mml {

std::string_view command_of(Event event) {
  switch (event) {
    case Event::note: return "";
    case Event::rest: return "r";
    case Event::tie: return "&";
    case Event::tempo: return "t";
    case Event::voice: return "@";
    case Event::volume: return "v";
    case Event::pan: return "p";
    case Event::bend_up: return "!";
    case Event::bend_down: return "!-";
    case Event::loop_start: return "[";
    case Event::loop_end: return "]";
    case Event::marker: return "L";
    case Event::switch_star: return "*";
    case Event::switch_v: return "V";
    case Event::value: return "#";
    case Event::end_of_part: return "";
  }
  return "";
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
