// The song model: a song file taken apart into its parts' records, each
// decoded through the event table. Every consumer of a song file reads this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zqd/events.hpp"

namespace zqd {

// What a song file's name ends in, after its dot.
inline constexpr std::string_view song_file_extension = "zqd";

struct Record {
  std::size_t offset;  // in the song file
  std::uint8_t code;
  std::uint8_t parameter;
  Event event;
  int value;  // the parameter decoded: ticks, a volume level, a pan of 0 to 3
};

// A song file that the compiler could have written.
struct Song {
  std::string title;
  std::uint8_t timer_b = 0;
  std::array<std::size_t, part_count> part_offsets{};
  std::size_t voice_table = 0;
  // each part's records, without the end-of-part record that closes it
  std::array<std::vector<Record>, part_count> parts;
};

// The first thing in the file that no compile could have written, and where.
struct ReadFault {
  std::size_t offset = 0;
  std::string message;
};

struct ReadResult {
  bool ok = false;
  Song song;        // complete only when ok
  ReadFault fault;  // when not ok
};

// Checks every byte against the layout and against what the compiler can
// write, and takes the file apart into its records. Never reads outside
// `bytes`; a fault always names an offset inside the file.
ReadResult read_song(std::span<const std::uint8_t> bytes);

}  // namespace zqd
