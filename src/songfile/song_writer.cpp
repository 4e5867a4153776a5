#include "songfile/song_writer.hpp"

#include <algorithm>

namespace zqd::songfile {

SongWriter::SongWriter(std::string_view title, std::uint8_t timer_b)
    : bytes_(title_offset + title.size(), 0) {
  std::copy(title.begin(), title.end(), bytes_.begin() + title_offset);
  bytes_[timer_b_offset] = timer_b;
  // the byte behind the title stays 0: it is the title's terminator
  filepos_ = title_offset + title.size() + 1;
  part_start_[0] = filepos_;
}

void SongWriter::put(std::size_t offset, std::uint8_t byte) {
  if (offset == bytes_.size()) {
    bytes_.push_back(byte);  // the usual case: records follow one another
    return;
  }
  // bytes passed over on the way to `offset` read as 0
  if (offset > bytes_.size()) bytes_.resize(offset + 1, 0);
  bytes_[offset] = byte;
}

void SongWriter::write_record(std::uint8_t code, std::uint8_t parameter) {
  put(filepos_, code);
  put(filepos_ + 1, parameter);
  AdvanceFilePos(2);
}

void SongWriter::endtrack(std::size_t currentchannel) {
  write_record(end_of_part, 0);
  if (currentchannel + 1 < part_count) {
    part_start_[currentchannel + 1] = filepos_;
  } else {
    userneiropos_ = filepos_;
    put(userneiropos_, 0);
  }
}

void SongWriter::put_offset(std::size_t field, std::size_t value) {
  put(field, static_cast<std::uint8_t>(value >> 8));
  put(field + 1, static_cast<std::uint8_t>(value));
}

void SongWriter::writestartpos() {
  for (std::size_t part = 0; part < part_count; ++part) put_offset(2 * part, part_start_[part]);
  put_offset(voice_table_field, userneiropos_);
}

}  // namespace zqd::songfile
