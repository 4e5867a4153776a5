// How the MML spells lengths and notes, and a record as the command that
// writes it; the listing and the decompiler take their words from here, and
// each event's command from the vocabulary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zqd/song.hpp"

namespace zqd::mml {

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

// One record's event as the listing and the hover words it:
// "note       o4 c+ 24 ticks (4)", "tempo      t120".
std::string describe_record(const Record& record);

}  // namespace zqd::mml
