// A song file listed in the words of the MML that makes it.
#pragma once

#include <string>

#include "zqd/song.hpp"

namespace zqd {

// The title, timer B and part offsets, then one line per record.
std::string list_song(const Song& song);

// One record's event: "note       o4 c+ 24 ticks (4)", "tempo      t120".
std::string describe_record(const Record& record);

}  // namespace zqd
