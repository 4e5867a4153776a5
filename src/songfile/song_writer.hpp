// Builds a song file in memory, record by record, in the order the passes
// produce them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "songfile/layout.hpp"

namespace zqd::songfile {

class SongWriter {
 public:
  // Lays out the title; part A's stream starts right behind its terminator.
  SongWriter(std::string_view title, std::uint8_t timer_b);

  // False when the title leaves no room for part A below the offsets' reach.
  bool title_fits() const { return position_ <= max_offset; }

  // Where the next record goes.
  std::size_t position() const { return position_; }
  // A byte already written.
  std::uint8_t byte_at(std::size_t offset) const { return bytes_[offset]; }

  // Appends one record to the part being written; false, with nothing
  // written, when it would end beyond what the header's offsets reach.
  [[nodiscard]] bool put(std::uint8_t code, std::uint8_t parameter) {
    if (position_ + record_size > max_offset) [[unlikely]]
      return false;
    bytes_[position_] = code;
    bytes_[position_ + 1] = parameter;
    position_ += record_size;
    return true;
  }

  // Ends the stream of `part` (0 is A); the next part, or after part J the
  // voice table, starts behind it. False when that lies beyond the offsets'
  // reach.
  [[nodiscard]] bool end_part(std::size_t part);

  // Fills in the header and hands back the whole song file.
  std::vector<std::uint8_t> finish();

 private:
  // every byte up to the voice table is written before `finish` copies them
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t position_;
  std::uint8_t timer_b_;
  std::array<std::size_t, part_count> part_offsets_{};
  std::size_t voice_table_offset_ = 0;
};

}  // namespace zqd::songfile
