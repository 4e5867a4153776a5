// A song file listed in the words of the MML that makes it.
#pragma once

#include <string>

#include "zqd/song.hpp"

namespace zqd {

// The title, timer B and part offsets, then one line per record.
std::string list_song(const Song& song);

}  // namespace zqd
