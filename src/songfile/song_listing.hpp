// A readable, diffable listing of a song file, in the words of the MML that
// makes each record.
#pragma once

#include <cstdint>
#include <string>

#include "songfile/song_reader.hpp"

namespace zqd::songfile {

// The title, timer B and part offsets, then one line per record.
std::string list_song(const Song& song);

// One record's event: "note       o4 c+ 24 ticks (4)", "tempo      t120".
std::string describe_record(std::uint8_t code, std::uint8_t parameter);

// A note code's octave and name as MML writes them: 14 is {1, "c+"}; 97,
// b sharp in octave 7, has no name of its own in octave 8.
struct NoteName {
  int octave;
  std::string_view name;
};
NoteName note_name(std::uint8_t code);

}  // namespace zqd::songfile
