#include "zqd/text_index.hpp"

#include <algorithm>

#include "text/source_text.hpp"

namespace zqd {

namespace {

// How many units a byte of UTF-8 counts for: a UTF-16 code unit per lead
// byte, two for a character beyond the basic plane, none for the rest.
std::size_t units_of(unsigned char byte, TextUnits units) {
  if (units == TextUnits::utf8) return 1;
  if (byte < 0x80 || byte >= 0xc0) return byte >= 0xf0 ? 2 : 1;
  return 0;
}

}  // namespace

TextIndex::TextIndex(std::string_view text, TextUnits units, LineBreaks breaks)
    : text_(text), units_(units) {
  // the compiler's lines, as the sweep finds them: a line follows every LF
  // before the end of the text
  text::LineSweep sweep(text);
  text::LineSweep::RawLine line;
  std::size_t start = 0;
  auto end = [&] { return static_cast<std::size_t>(sweep.text_end() - text.data()); };
  bool after_lf = true;  // a line begins at the start, and after every LF
  while (sweep.next(line)) {
    auto stop = static_cast<std::size_t>(line.stop - text.data());
    source_lines_.push_back({start, stop, line.has_cr});
    start = stop + 1;
    after_lf = stop < end();
  }
  if (after_lf) source_lines_.push_back({std::min(start, end()), end(), false});
  editor_lines_.push_back(0);
  editor_units_.push_back(0);
  ascii_.push_back(true);
  std::size_t units_so_far = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    units_so_far += units_of(byte, units);
    if (byte >= 0x80) ascii_.back() = false;
    bool lone_cr = byte == '\r' && breaks == LineBreaks::lf_and_lone_cr &&
                   (i + 1 == text.size() || text[i + 1] != '\n');
    if (byte == '\n' || lone_cr) {
      editor_lines_.push_back(i + 1);
      editor_units_.push_back(units_so_far);
      ascii_.push_back(true);
    }
  }
}

std::size_t TextIndex::offset_of(SourcePlace place) const {
  if (place.line == 0) return 0;
  if (place.line > source_lines_.size()) return text_.size();
  const SourceLine& line = source_lines_[place.line - 1];
  std::size_t column = std::max<std::size_t>(place.column, 1);
  // a line with no CR is its bytes as they stand
  if (!line.has_cr) return line.start + std::min(column - 1, line.stop - line.start);
  std::size_t at = line.start;
  // a CR is dropped and the byte after it delivered, unless the line ends there
  for (std::size_t i = 1; i <= column && at < line.stop; ++i) {
    if (text_[at] == '\r') {
      if (at + 1 == line.stop) break;
      ++at;
    }
    if (i < column) ++at;
  }
  return at;
}

std::size_t TextIndex::end_of(SourcePlace place) const {
  std::size_t at = offset_of(place);
  if (place.line == 0 || place.line > source_lines_.size()) return at;
  const SourceLine& line = source_lines_[place.line - 1];
  // past the line's last character is its end, and a CR dropped there stays outside
  return at < line.stop && text_[at] != '\r' ? at + 1 : at;
}

SourcePlace TextIndex::source_place(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  auto next =
      std::upper_bound(source_lines_.begin(), source_lines_.end(), offset,
                       [](std::size_t at, const SourceLine& line) { return at < line.start; });
  std::size_t number = static_cast<std::size_t>(next - source_lines_.begin());
  const SourceLine& line = source_lines_[number - 1];
  if (!line.has_cr) return {number, std::min(offset, line.stop) - line.start + 1};
  std::size_t column = 1;
  for (std::size_t at = line.start; at < offset && at < line.stop; ++at) {
    // a CR is dropped: the byte after it stands in its place
    if (text_[at] == '\r' && ++at == offset) break;
    ++column;
  }
  return {number, column};
}

std::size_t TextIndex::units_between(std::size_t from, std::size_t to) const {
  std::size_t units = 0;
  for (std::size_t i = from; i < to; ++i)
    units += units_of(static_cast<unsigned char>(text_[i]), units_);
  return units;
}

EditorPlace TextIndex::editor_place(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  auto next = std::upper_bound(editor_lines_.begin(), editor_lines_.end(), offset);
  std::size_t line = static_cast<std::size_t>(next - editor_lines_.begin()) - 1;
  std::size_t start = editor_lines_[line];
  return {line, ascii_[line] ? offset - start : units_between(start, offset)};
}

std::size_t TextIndex::units_before(std::size_t offset) const {
  EditorPlace place = editor_place(offset);
  return editor_units_[place.line] + place.character;
}

std::size_t TextIndex::offset_of(EditorPlace place) const {
  if (place.line >= editor_lines_.size()) return text_.size();
  std::size_t at = editor_lines_[place.line];
  std::size_t line_end =
      place.line + 1 < editor_lines_.size() ? editor_lines_[place.line + 1] : text_.size();
  if (ascii_[place.line]) return std::min(at + place.character, line_end);
  for (std::size_t units = 0; at < line_end && units < place.character;) {
    units += units_of(static_cast<unsigned char>(text_[at]), units_);
    ++at;
    // the rest of a character belongs to it
    while (at < line_end && units_of(static_cast<unsigned char>(text_[at]), units_) == 0) ++at;
  }
  return at;
}

}  // namespace zqd
