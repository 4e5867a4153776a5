/*
 * Fills a buffer of the largest possible size in place, then writes the header and trims the
 * buffer. Parts must be ended in order from A to J before finish, which gives the buffer away and
 * so can run only once.
 */
#include "songfile/song_writer.hpp"

#include <algorithm>

namespace zqd::songfile {

namespace {

// How many records fit from `first` on, each ending below the offsets' reach.
std::size_t records_that_fit(std::size_t first) {
  // The test keeps the unsigned subtraction from wrapping. An empty title gives first = 25 and
  // (65535 - 25) / 2 = 32755 records.
  return first + record_size <= max_offset ? (max_offset - first) / record_size : 0;
}

}  // namespace

SongWriter::SongWriter(std::string_view title, std::uint8_t timer_b)
    : timer_b_(timer_b),
      first_record_(title_offset + title.size() + 1),
      bytes_(max_offset + 1),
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
  auto put_offset = [&](std::size_t field, std::size_t offset) {
    bytes_[field] = static_cast<std::uint8_t>(offset >> 8);
    bytes_[field + 1] = static_cast<std::uint8_t>(offset);
  };
  for (std::size_t part = 0; part < part_count; ++part) put_offset(2 * part, part_offsets_[part]);
  bytes_[timer_b_offset] = timer_b_;
  put_offset(voice_table_field, voice_table_offset_);
  std::copy(title_.begin(), title_.end(), bytes_.begin() + title_offset);
  // The title's terminator, the reserved byte and the voice table byte are never written: the
  // buffer began as zeros.
  bytes_.resize(voice_table_offset_ + 1);
  return std::move(bytes_);
}

}  // namespace zqd::songfile
