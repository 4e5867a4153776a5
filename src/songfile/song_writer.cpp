#include "songfile/song_writer.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zqd::songfile {

namespace {

// How many records fit from `first` on, each ending below the offsets' reach.
std::size_t records_that_fit(std::size_t first) {
  return first + record_size <= max_offset ? (max_offset - first) / record_size : 0;
}

}  // namespace

SongWriter::SongWriter(std::string_view title, std::uint8_t timer_b)
    : timer_b_(timer_b),
      first_record_(title_offset + title.size() + 1),
      records_(std::make_unique_for_overwrite<std::uint16_t[]>(records_that_fit(first_record_))),
      capacity_(records_that_fit(first_record_)) {
  part_offsets_[0] = first_record_;
  if (title_fits()) title_ = title;
}

bool SongWriter::end_part(std::size_t part) {
  if (!put(event_code(Event::end_of_part), 0)) return false;
  if (part + 1 < part_count) {
    part_offsets_[part + 1] = position();
  } else {
    voice_table_offset_ = position();
  }
  return true;
}

std::vector<std::uint8_t> SongWriter::finish() {
  std::vector<std::uint8_t> bytes(voice_table_offset_ + 1);
  auto put_offset = [&](std::size_t field, std::size_t offset) {
    bytes[field] = static_cast<std::uint8_t>(offset >> 8);
    bytes[field + 1] = static_cast<std::uint8_t>(offset);
  };
  for (std::size_t part = 0; part < part_count; ++part) put_offset(2 * part, part_offsets_[part]);
  bytes[timer_b_offset] = timer_b_;
  put_offset(voice_table_field, voice_table_offset_);
  std::copy(title_.begin(), title_.end(), bytes.begin() + title_offset);
  std::uint8_t* out = bytes.data() + first_record_;
  if constexpr (std::endian::native == std::endian::little) {
    // the code in the low byte comes first in memory, as in the file
    std::memcpy(out, records_.get(), count_ * record_size);
  } else {
    for (std::size_t i = 0; i < count_; ++i) {
      *out++ = static_cast<std::uint8_t>(records_[i]);
      *out++ = static_cast<std::uint8_t>(records_[i] >> 8);
    }
  }
  return bytes;  // the reserved byte, the title's terminator and the voice table are 0
}

}  // namespace zqd::songfile
