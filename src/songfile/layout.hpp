// Where things lie in a song file.
//
//   offset 0..19   big-endian offsets of the ten part streams, A to J
//   offset 20      reserved, 0
//   offset 21      initial timer B value
//   offset 22..23  big-endian offset of the user voice table
//   offset 24      the title, then its terminating 0
//   then           the part streams A to J, back to back, each a run of
//                  two-byte records [code][parameter] ended by [254][0]
//   last           the user voice table, one byte 0
#pragma once

#include <cstddef>

#include "zqd/events.hpp"

namespace zqd::songfile {

constexpr std::size_t header_size = 24;
constexpr std::size_t reserved_offset = 20;
constexpr std::size_t timer_b_offset = 21;
constexpr std::size_t voice_table_field = 22;
constexpr std::size_t title_offset = header_size;
// Every offset in the header is 16 bits wide.
constexpr std::size_t max_offset = 0xffff;
// header, an empty title's terminator, ten end-of-part records, voice table
constexpr std::size_t smallest_song = header_size + 1 + 2 * part_count + 1;
constexpr std::size_t record_size = 2;

}  // namespace zqd::songfile
