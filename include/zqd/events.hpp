// The one table of what a song file's records mean.
//
// A record is two bytes, an event code and a parameter. This table says, for
// each event, which code it has, what its parameter carries and which
// parameter bytes the compiler can write; the compiler encodes through it and
// every reader (the checker, the listing, the decompiler, the renderers)
// decodes through it. How the MML spells an event is not here: that is the
// interpreter's business (see zqd/listing.hpp for the words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "zqd/ground.hpp"

namespace zqd {

enum class Event : std::uint8_t {
  note,
  rest,
  tie,
  tempo,
  voice,
  volume,
  pan,
  bend_up,
  bend_down,
  loop_start,
  loop_end,
  marker,
  switch_star,
  switch_v,
  value,
  end_of_part,
};

// What a parameter byte carries, and so how it is encoded and decoded.
enum class Parameter : std::uint8_t {
  length,        // ticks, a whole note is 96; any byte
  byte,          // a number kept as its low 8 bits: tempo, voice, value, loop count
  volume,        // a level of 0 to 15, stored as the attenuation 36 - 2 * level
  pan,           // 0 to 3, stored in the top two bits (64 * pan)
  switch_value,  // 0 or 1
  bend,          // an amount of 0 to 99
  zero,          // always 0
};

struct EventInfo {
  Event event;
  std::uint8_t code;  // for notes the lowest, 1
  Parameter parameter;
  std::string_view name;  // "bend up", as the listing names it
};

// Note codes run from 1 (c in octave 0) to 97 (b sharp in octave 7): octave
// * 12 + semitone, with c 1 and b 12.
constexpr std::uint8_t lowest_note_code = 1;
constexpr std::uint8_t highest_note_code = 97;
// Semitones above the c of octave 0: code 1 is 0, o4 a (code 58) is 57.
constexpr int note_key(std::uint8_t code) {
  return code - 1;
}

namespace detail {
inline constexpr EventInfo event_table[] = {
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
};
}  // namespace detail

constexpr const EventInfo& event_info(Event event) {
  return detail::event_table[static_cast<std::size_t>(event)];
}
// The code of an event other than a note.
constexpr std::uint8_t event_code(Event event) {
  return event_info(event).code;
}
// The event a code stands for, or nothing for a code no compile writes.
std::optional<Event> event_of_code(std::uint8_t code);

// A parameter's value as a byte; `value` must be one the kind holds.
constexpr std::uint8_t encode_parameter(Parameter kind, int value) {
  switch (kind) {
    case Parameter::volume: return static_cast<std::uint8_t>(36 - 2 * value);
    case Parameter::pan: return static_cast<std::uint8_t>(64 * value);
    case Parameter::zero: return 0;
    default: return static_cast<std::uint8_t>(value);
  }
}
// The value a parameter byte holds: a volume of 6 gives 15, a pan of 64 gives 1.
constexpr int decode_parameter(Parameter kind, std::uint8_t byte) {
  switch (kind) {
    case Parameter::volume: return (36 - byte) / 2;
    case Parameter::pan: return byte / 64;
    default: return byte;
  }
}
// Whether the compiler can write this byte for this kind of parameter.
bool parameter_is_valid(Parameter kind, std::uint8_t byte);

}  // namespace zqd
