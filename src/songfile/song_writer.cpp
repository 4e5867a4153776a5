#include "songfile/song_writer.hpp"

#include <algorithm>

namespace zqd::songfile {

SongWriter::SongWriter(std::string_view title, std::uint8_t timer_b)
    : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(max_offset + 1)),
      position_(title_offset + title.size() + 1),
      timer_b_(timer_b) {
  part_offsets_[0] = position_;
  if (!title_fits()) return;
  std::copy(title.begin(), title.end(), bytes_.get() + title_offset);
  bytes_[position_ - 1] = 0;
}

bool SongWriter::end_part(std::size_t part) {
  if (position_ + record_size > max_offset) return false;
  bytes_[position_] = event_code(Event::end_of_part);
  bytes_[position_ + 1] = 0;
  position_ += record_size;
  if (part + 1 < part_count) {
    part_offsets_[part + 1] = position_;
  } else {
    voice_table_offset_ = position_;
    bytes_[position_] = 0;
  }
  return true;
}

std::vector<std::uint8_t> SongWriter::finish() {
  auto put_offset = [this](std::size_t field, std::size_t offset) {
    bytes_[field] = static_cast<std::uint8_t>(offset >> 8);
    bytes_[field + 1] = static_cast<std::uint8_t>(offset);
  };
  for (std::size_t part = 0; part < part_count; ++part) put_offset(2 * part, part_offsets_[part]);
  bytes_[reserved_offset] = 0;
  bytes_[timer_b_offset] = timer_b_;
  put_offset(voice_table_field, voice_table_offset_);
  return {bytes_.get(), bytes_.get() + voice_table_offset_ + 1};
}

}  // namespace zqd::songfile
