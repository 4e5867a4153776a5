#include "mml/source_lines.hpp"

#include <algorithm>
#include <cstring>

namespace zqd::mml {

namespace {

// The first character of a raw line as it decodes: a CR first hides it.
char first_character(const text::LineSweep::RawLine& line) {
  // An empty line gives NUL, which `line_owner` makes a comment.
  if (line.start == line.stop) return '\0';
  if (*line.start != '\r') return *line.start;
  return line.start + 1 < line.stop ? line.start[1] : '\0';
}

// Tells an observer of a line that no pass compiles.
void observe(CompileObserver* observer, std::size_t number, const text::LineSweep::RawLine& line,
             ObservedLine::Kind kind) {
  std::string decoded = text::decode_line(line.start, line.stop);
  observer->line({number, decoded, kind});
}

}  // namespace

SourceLines::SourceLines(std::string_view raw, const std::array<Owner, 256>& owner,
                         CompileObserver* observer)
    : raw_(raw) {
  text::LineSweep sweep(raw);
  text::LineSweep::RawLine line;
  if (sweep.next(line)) {
    title_ = text::decode_line(line.start, line.stop);
    if (observer) observer->line({1, title_, ObservedLine::Kind::title});
  }
  if (sweep.next(line)) {
    timer_b_line_ = text::decode_line(line.start, line.stop);
    if (observer) observer->line({2, timer_b_line_, ObservedLine::Kind::timer_b});
  }
  const char* bytes_end = raw.data() + raw.size();
  for (std::size_t number = 3; sweep.next(line); ++number) {
    char first = first_character(line);
    Owner kind = owner[static_cast<unsigned char>(first)];
    if (kind == Owner::comment) {
      if (observer) [[unlikely]]
        observe(observer, number, line, ObservedLine::Kind::comment);
      // L and V lie in this range too, but `line_owner` makes them commands, so they don't get
      // here.
      if (first >= 'K' && first <= 'Z')
        keep(capital_comments_, capital_comments_last_,
             static_cast<std::size_t>(line.start - raw.data()), false);
      continue;
    }
    auto offset = static_cast<std::size_t>(line.start - raw.data());
    // a line that runs to the end of the bytes has nothing behind it to stop it
    bool decode = line.has_cr || line.stop == bytes_end;
    if (kind == Owner::every_part) {
      keep(every_part_, every_part_last_, offset, decode);
    } else {
      auto part = static_cast<std::size_t>(kind) - static_cast<std::size_t>(Owner::part_a);
      keep(own_[part], own_last_[part], offset, decode);
    }
  }
  text_size_ = static_cast<std::size_t>(sweep.text_end() - raw.data());
}

// Offsets must come in ascending order, since the distance is unsigned. Offset 300 after 100, not
// decoded, makes entry 400, stored low seven bits first as 0x90 0x03; a byte below 0x80 ends the
// entry for `ListWalk::step`.
void SourceLines::keep(std::vector<std::uint8_t>& list, std::size_t& last, std::size_t offset,
                       bool decode) {
  std::size_t entry = (offset - last) << 1 | std::size_t{decode};
  last = offset;
  while (entry >= 0x80) {
    list.push_back(static_cast<std::uint8_t>(entry | 0x80));
    entry >>= 7;
  }
  list.push_back(static_cast<std::uint8_t>(entry));
}

// The search is bounded by the text's end, so a last line without a LF stops there.
const char* SourceLines::raw_line_stop(std::size_t offset) const {
  const char* start = raw_.data() + offset;
  const char* text_end = raw_.data() + text_size_;
  const void* lf = std::memchr(start, '\n', static_cast<std::size_t>(text_end - start));
  return lf ? static_cast<const char*>(lf) : text_end;
}

const char* SourceLines::decode_into_scratch(std::size_t offset) const {
  text::decode_line(raw_.data() + offset, raw_line_stop(offset), scratch_);
  return scratch_.c_str();
}

std::size_t SourceLines::line_number(std::size_t offset) const {
  if (offset < counted_offset_) {
    counted_offset_ = 0;
    counted_lines_ = 1;
  }
  counted_lines_ += static_cast<std::size_t>(
      std::count(raw_.begin() + static_cast<std::ptrdiff_t>(counted_offset_),
                 raw_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  counted_offset_ = offset;
  return counted_lines_;
}

}  // namespace zqd::mml
