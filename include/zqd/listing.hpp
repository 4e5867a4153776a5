// Song files in the words of the MML that makes them.
#pragma once

#include <string>

#include "zqd/song.hpp"

namespace zqd {

// The title, timer B and part offsets, then one line per record.
std::string list_song(const Song& song);

// One record's event: "note       o4 c+ 24 ticks (4)", "tempo      t120".
std::string describe_record(const Record& record);

// MML that compiles back to the same bytes: the title, the timer B value,
// then one line for each part that has records. Every line sets its own
// octave and default length, since a pass starts with what the pass before it
// left.
std::string decompile(const Song& song);

}  // namespace zqd
