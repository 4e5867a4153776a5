#include "positions.hpp"

#include <algorithm>

namespace zqdlsp {

namespace {

// How many units a character of UTF-8 beginning with `lead` counts for.
std::size_t units_of(unsigned char lead, Encoding encoding) {
  if (encoding == Encoding::utf8) return 1;                      // counted byte by byte
  if (lead < 0x80 || lead >= 0xc0) return lead >= 0xf0 ? 2 : 1;  // a lead byte
  return 0;                                                      // a continuation byte
}

}  // namespace

PositionMap::PositionMap(std::string_view text, Encoding encoding)
    : text_(text), encoding_(encoding) {
  editor_lines_.push_back(0);
  compiler_lines_.push_back(0);
  std::size_t end = std::min(text.find('\x1a'), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      editor_lines_.push_back(i + 1);
      if (i < end) compiler_lines_.push_back(i + 1);
    } else if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
      editor_lines_.push_back(i + 1);  // a lone CR ends an editor line
    }
  }
}

std::size_t PositionMap::offset_of_compiler(std::size_t line, std::size_t column) const {
  if (line == 0) return 0;
  if (line > compiler_lines_.size()) return text_.size();
  std::size_t at = compiler_lines_[line - 1];
  // walk the decoded bytes: a CR is dropped and the byte after it kept
  for (std::size_t decoded = 1; decoded < column && at < text_.size() && text_[at] != '\n';) {
    if (text_[at] == '\r') {
      // a CR is dropped; what follows it is delivered, unless the line ends there
      if (at + 1 == text_.size() || text_[at + 1] == '\n') break;
      ++at;
    }
    ++at;
    ++decoded;
  }
  return at;
}

EditorPosition PositionMap::position_of(std::size_t offset) const {
  auto next = std::upper_bound(editor_lines_.begin(), editor_lines_.end(), offset);
  std::size_t line = static_cast<std::size_t>(next - editor_lines_.begin()) - 1;
  std::size_t character = 0;
  for (std::size_t i = editor_lines_[line]; i < offset; ++i)
    character += units_of(static_cast<unsigned char>(text_[i]), encoding_);
  return {line, character};
}

EditorPosition PositionMap::to_editor(std::size_t line, std::size_t column) const {
  return position_of(offset_of_compiler(line, column));
}

std::size_t PositionMap::offset_of(EditorPosition position) const {
  if (position.line >= editor_lines_.size()) return text_.size();
  std::size_t at = editor_lines_[position.line];
  std::size_t line_end =
      position.line + 1 < editor_lines_.size() ? editor_lines_[position.line + 1] : text_.size();
  for (std::size_t units = 0; at < line_end && units < position.character;) {
    units += units_of(static_cast<unsigned char>(text_[at]), encoding_);
    ++at;
    // the rest of a character belongs to it
    while (at < line_end && units_of(static_cast<unsigned char>(text_[at]), encoding_) == 0) ++at;
  }
  return at;
}

void PositionMap::to_compiler(EditorPosition position, std::size_t& line,
                              std::size_t& column) const {
  std::size_t offset = offset_of(position);
  auto next = std::upper_bound(compiler_lines_.begin(), compiler_lines_.end(), offset);
  line = static_cast<std::size_t>(next - compiler_lines_.begin());
  column = 1;
  for (std::size_t at = compiler_lines_[line - 1]; at < offset; ++at) {
    if (text_[at] == '\r') {
      // dropped: the byte after it is delivered in its place
      if (at + 1 < offset) {
        ++at;
        ++column;
      }
      continue;
    }
    ++column;
  }
}

}  // namespace zqdlsp
