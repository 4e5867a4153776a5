// Builds a song file in memory, record by record, in the order the passes
// produce them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "songfile/song_file.hpp"

namespace zqd::songfile {

class SongWriter {
 public:
  // Lays out the header with the timer B byte and the title; part A's stream
  // starts right behind the title's terminator.
  SongWriter(std::string_view title, std::uint8_t timer_b);

  // One event record at `filepos`. Once the song has stopped fitting its
  // header, the compile ends before another record is written.
  void write_record(std::uint8_t code, std::uint8_t parameter) {
    bytes_[filepos_] = code;
    bytes_[filepos_ + 1] = parameter;
    AdvanceFilePos(2);
  }

  void AdvanceFilePos(std::size_t n) { filepos_ += n; }

  // Ends the stream of part `currentchannel` (0 is A) and notes where the
  // next begins; after part J it writes the user voice table.
  void endtrack(std::size_t currentchannel);

  // Fills the header's part offsets and user voice table offset.
  void writestartpos();

  std::size_t filepos() const { return filepos_; }

  // False once something would lie beyond what the header's offsets reach.
  bool fits() const { return filepos_ <= max_offset; }

  // The finished song file, up to and with the user voice table.
  std::vector<std::uint8_t> take_bytes();

 private:
  void put_offset(std::size_t field, std::size_t value);

  // Room for the largest song file the header can describe and one record
  // more, all 0, so that every byte passed over reads as 0.
  std::vector<std::uint8_t> bytes_;
  std::size_t filepos_ = 0;
  std::array<std::size_t, part_count> part_start_{};  // PartAStart to PartJStart
  std::size_t userneiropos_ = 0;
};

}  // namespace zqd::songfile
