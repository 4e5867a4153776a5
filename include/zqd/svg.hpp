// The piano roll: the playback model as an SVG picture.
#pragma once

#include <array>
#include <string>
#include <string_view>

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

// Each part's colour, "#e6194b" for part A: the roll's, and the page's.
inline constexpr std::array<std::string_view, part_count> part_colours = {
    "#e6194b", "#3cb44b", "#4363d8", "#f58231", "#911eb4",
    "#42b4c4", "#f032e6", "#9a6324", "#808000", "#000075"};

}  // namespace zqd
