// A song file written back as MML.
#pragma once

#include <string>

#include "zqd/song.hpp"

namespace zqd {

// MML that compiles back to the same bytes: the title, the timer B value,
// then one line for each part that has records. Every line sets its own
// octave and default length, since a pass starts with what the pass before it
// left.
std::string decompile(const Song& song);

}  // namespace zqd
