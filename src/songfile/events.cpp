/*
 * Turns a stored event code back into its event and judges whether a parameter byte fits its kind.
 * The code lookup is built at compile time from the event table, which must list events in the
 * order of their enum values or the build stops.
 */
#include "zqd/events.hpp"

#include <array>
#include <span>

namespace zqd {

namespace {

constexpr std::span<const EventInfo> table = detail::event_table;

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
  // Entry 0 serves the whole range of note codes filled in above, so this loop starts at 1.
  for (std::size_t i = 1; i < table.size(); ++i)
    codes[table[i].code] = static_cast<std::uint8_t>(i + 1);
  return codes;
}();

}  // namespace

std::optional<Event> event_of_code(std::uint8_t code) {
  if (by_code[code] == 0) return std::nullopt;
  return table[by_code[code] - 1u].event;
}

bool parameter_is_valid(Parameter kind, std::uint8_t byte) {
  switch (kind) {
    // Bounds and evenness are both needed: 7 and 38 are refused, 8 passes.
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
