// How the MML spells each event: its command, the length suffixes and the
// note names. The listing, the decompiler and the messages about song files
// all take their words from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zqd/song.hpp"

namespace zqd::mml {

// The command that writes an event: "t" for a tempo, "!-" for a bend down,
// "" for a note and the end of a part, which no command spells.
std::string_view command_of(Event event);

// The length suffix that gives a note, rest or tie this many ticks, or ""
// when only '%' can: 24 is "4", 9 is "16.".
std::string_view length_suffix(std::uint8_t ticks);

// A note code's octave and name as MML writes them: 14 is {1, "c+"}; 97,
// b sharp in octave 7, has no name of its own in octave 8.
struct NoteName {
  int octave;
  std::string_view name;
};
NoteName note_name(std::uint8_t code);

// A record other than a note, rest or tie as the command that writes it:
// "t120", "v12", "p2", "[", "]3".
std::string command_text(const Record& record);

// Why a parameter byte is none that the event's command writes.
std::string parameter_fault(Event event, std::uint8_t parameter);

}  // namespace zqd::mml
