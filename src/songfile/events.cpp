#include "zqd/events.hpp"

#include <array>

namespace zqd {

namespace {

constexpr std::array<EventInfo, 16> table = {{
    {Event::note, 1, Parameter::length, "note"},
    {Event::rest, 128, Parameter::length, "rest"},
    {Event::tie, 249, Parameter::length, "tie"},
    {Event::tempo, 252, Parameter::byte, "tempo"},
    {Event::voice, 255, Parameter::byte, "voice"},
    {Event::volume, 247, Parameter::volume, "volume"},
    {Event::pan, 248, Parameter::pan, "pan"},
    {Event::bend_up, 246, Parameter::bend, "bend up"},
    {Event::bend_down, 242, Parameter::bend, "bend down"},
    {Event::loop_start, 251, Parameter::zero, "loop start"},
    {Event::loop_end, 250, Parameter::byte, "loop end"},
    {Event::marker, 244, Parameter::zero, "marker"},
    {Event::switch_star, 245, Parameter::switch_value, "switch"},
    {Event::switch_v, 243, Parameter::switch_value, "switch"},
    {Event::value, 253, Parameter::byte, "value"},
    {Event::end_of_part, 254, Parameter::zero, "end of part"},
}};

constexpr bool table_is_in_event_order() {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (static_cast<std::size_t>(table[i].event) != i) return false;
  }
  return true;
}
static_assert(table_is_in_event_order());

// 0 for a code that no compile writes, else the event's place in the table + 1
constexpr std::array<std::uint8_t, 256> by_code = [] {
  std::array<std::uint8_t, 256> codes{};
  for (int code = lowest_note_code; code <= highest_note_code; ++code) codes[code] = 1;
  for (std::size_t i = 1; i < table.size(); ++i)
    codes[table[i].code] = static_cast<std::uint8_t>(i + 1);
  return codes;
}();

}  // namespace

const EventInfo& event_info(Event event) {
  return table[static_cast<std::size_t>(event)];
}

std::optional<Event> event_of_code(std::uint8_t code) {
  if (by_code[code] == 0) return std::nullopt;
  return table[by_code[code] - 1u].event;
}

std::uint8_t event_code(Event event) {
  return event_info(event).code;
}

std::uint8_t encode_parameter(Parameter kind, int value) {
  switch (kind) {
    case Parameter::volume: return static_cast<std::uint8_t>(36 - 2 * value);
    case Parameter::pan: return static_cast<std::uint8_t>(64 * value);
    case Parameter::zero: return 0;
    default: return static_cast<std::uint8_t>(value);
  }
}

int decode_parameter(Parameter kind, std::uint8_t byte) {
  switch (kind) {
    case Parameter::volume: return (36 - byte) / 2;
    case Parameter::pan: return byte / 64;
    default: return byte;
  }
}

bool parameter_is_valid(Parameter kind, std::uint8_t byte) {
  switch (kind) {
    case Parameter::volume: return byte % 2 == 0 && byte >= 6 && byte <= 36;
    case Parameter::pan: return byte % 64 == 0;
    case Parameter::switch_value: return byte <= 1;
    case Parameter::bend: return byte <= 99;
    case Parameter::zero: return byte == 0;
    case Parameter::length:
    case Parameter::byte: return true;
  }
  return false;
}

}  // namespace zqd
