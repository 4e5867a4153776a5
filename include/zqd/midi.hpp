// A Standard MIDI File of the playback model.
#pragma once

#include <cstdint>
#include <vector>

#include "zqd/playback.hpp"
#include "zqd/song.hpp"

namespace zqd {

// Format 1, 24 ticks a quarter note, one song tick to one MIDI tick: a tempo
// track with every tempo change, then one track per part ("part A"), each on
// a channel of its own that keeps clear of channel 10, the General MIDI
// drums. docs/playback.md says how each event is mapped.
std::vector<std::uint8_t> write_midi(const Song& song, const Timeline& timeline);

// The MIDI channel (0 to 15) of a part: A to I on 1 to 9, J on 11.
constexpr int midi_channel(std::size_t part) {
  return part < 9 ? static_cast<int>(part) : 10;
}

// Controller 7 for a volume byte: 127 times the amplitude of its attenuation.
int midi_volume(int volume_byte);

}  // namespace zqd
