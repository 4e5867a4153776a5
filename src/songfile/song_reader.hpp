// Reads a song file back: checks every byte against the layout and against
// what the compiler can write, and takes it apart into its records.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "songfile/song_file.hpp"

namespace zqd::songfile {

struct Record {
  std::size_t offset;
  std::uint8_t code;
  std::uint8_t parameter;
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

// The first thing in the bytes that no compile could have written.
struct Fault {
  std::size_t offset = 0;
  std::string message;
};

struct ReadResult {
  bool ok = false;
  Song song;    // complete only when ok
  Fault fault;  // set only when !ok
};

// Never reads outside `bytes`, whatever they hold.
ReadResult read_song(std::span<const std::uint8_t> bytes);

}  // namespace zqd::songfile
