#include "songfile/song_writer.hpp"

#include <algorithm>

namespace zqd::songfile {

SongWriter::SongWriter(std::string_view title, std::uint8_t timer_b)
    : bytes_(std::max(title_offset + title.size() + 1, max_offset + 1) + 2, 0) {
  std::copy(title.begin(), title.end(), bytes_.begin() + title_offset);
  bytes_[timer_b_offset] = timer_b;
  // the byte behind the title stays 0: it is the title's terminator
  filepos_ = title_offset + title.size() + 1;
  part_start_[0] = filepos_;
}

void SongWriter::endtrack(std::size_t currentchannel) {
  write_record(end_of_part, 0);
  if (currentchannel + 1 < part_count) {
    part_start_[currentchannel + 1] = filepos_;
  } else {
    userneiropos_ = filepos_;
    // the one byte of the user voice table; the record's worth of room past
    // the largest song file leaves space for it even when the song is too long
    bytes_[userneiropos_] = 0;
  }
}

void SongWriter::put_offset(std::size_t field, std::size_t value) {
  bytes_[field] = static_cast<std::uint8_t>(value >> 8);
  bytes_[field + 1] = static_cast<std::uint8_t>(value);
}

void SongWriter::writestartpos() {
  for (std::size_t part = 0; part < part_count; ++part) put_offset(2 * part, part_start_[part]);
  put_offset(voice_table_field, userneiropos_);
}

std::vector<std::uint8_t> SongWriter::take_bytes() {
  bytes_.resize(userneiropos_ + 1);
  return std::move(bytes_);
}

}  // namespace zqd::songfile
