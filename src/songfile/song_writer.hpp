// Builds a song file in memory, record by record, in the order the passes
// produce them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "songfile/layout.hpp"

namespace zqd::songfile {

class SongWriter {
 public:
  // Lays out the title; part A's stream starts right behind its terminator.
  SongWriter(std::string_view title, std::uint8_t timer_b);

  // False when the title leaves no room for part A below the offsets' reach.
  bool title_fits() const { return position() <= max_offset; }

  // Where the next record goes.
  std::size_t position() const { return first_record_ + record_size * count_; }
  // The code and parameter of a record already written at `offset`.
  std::uint8_t code_at(std::size_t offset) const { return bytes_[offset]; }
  std::uint8_t parameter_at(std::size_t offset) const { return bytes_[offset + 1]; }

  // Appends one record to the part being written; false, with nothing
  // written, when it would end beyond what the header's offsets reach.
  [[nodiscard]] bool put(std::uint8_t code, std::uint8_t parameter) {
    if (count_ >= capacity_) [[unlikely]]
      return false;
    std::uint8_t* at = bytes_.data() + first_record_ + record_size * count_++;
    at[0] = code;
    at[1] = parameter;
    return true;
  }

  // Ends the stream of `part` (0 is A); the next part, or after part J the
  // voice table, starts behind it. False when that lies beyond the offsets'
  // reach.
  [[nodiscard]] bool end_part(std::size_t part);

  // Fills in the header and hands back the whole song file.
  std::vector<std::uint8_t> finish();

 private:
  std::string title_;
  std::uint8_t timer_b_;
  std::size_t first_record_;  // part A's offset
  // the song file as it grows, in the vector `finish` hands back, so that no
  // copy of it is made
  std::vector<std::uint8_t> bytes_;
  std::size_t count_ = 0;  // records written
  std::size_t capacity_;   // how many fit below the offsets' reach
  std::array<std::size_t, part_count> part_offsets_{};
  std::size_t voice_table_offset_ = 0;
};

}  // namespace zqd::songfile
