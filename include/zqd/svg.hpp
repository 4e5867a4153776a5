// The piano roll: the playback model as an SVG picture.
#pragma once

#include <string>

#include "zqd/playback.hpp"
#include "zqd/song.hpp"
#include "zqd/source_map.hpp"

namespace zqd {

// Time runs across at 48 pixels a bar (96 ticks), so the width follows the
// song's length; pitch runs up, one row a semitone, over the keys the song
// uses. One colour per part, with a legend; loop bodies shaded, `L` and
// tempo changes marked; each note has a tooltip (part, note, start, length,
// and its source line when `sources` knows it) and its data in attributes.
std::string write_svg(const Song& song, const Timeline& timeline,
                           const SourceMap* sources = nullptr);

}  // namespace zqd
