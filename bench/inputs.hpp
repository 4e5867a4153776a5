// The benchmark's sources, generated the same way on every run.
#pragma once

#include <string>

namespace zqd::bench {

// A typical song: ten parts of about 300 lines each, some of them comments.
std::string typical_song();
// About 20 MB, mostly comment lines, with part lines among them, for a song
// file well under 64 KiB.
std::string large_source();
// One MML line of about 10 MB, mostly blanks between notes.
std::string long_line_source();
// Ten parts, each in a voice of its own, all sounding at once for about a
// minute: what the synthesizer's speed is measured on.
std::string ten_part_song();

}  // namespace zqd::bench
