// Writes a song file back as MML that compiles to the same bytes.
#pragma once

#include <string>

#include "songfile/song_reader.hpp"

namespace zqd::mml {

// The source: the title, the timer B value, then one line for each part
// that has records. Every line sets its own octave and default length, since
// a pass starts with what the pass before it left.
std::string decompile(const songfile::Song& song);

}  // namespace zqd::mml
