// Places in a document as the editor counts them and as the compiler does.
//
// The editor's lines end at LF, CR LF and a lone CR, and its characters are
// UTF-16 code units or UTF-8 bytes, whichever was negotiated. The
// compiler's lines end at LF alone, a CR is dropped (and the byte after it
// kept), the text ends at the first Ctrl-Z, and its columns are bytes of the
// line once the CRs are gone, from 1. Both are mapped through the byte
// offset in the document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zqdlsp {

enum class Encoding { utf8, utf16 };

struct EditorPosition {
  std::size_t line;       // from 0
  std::size_t character;  // from 0, in the encoding's units
};

class PositionMap {
 public:
  PositionMap(std::string_view text, Encoding encoding);

  // The editor's place of a compiler line and column; a line of 0 or past
  // the end is the start or the end of the document.
  EditorPosition to_editor(std::size_t line, std::size_t column) const;
  // The compiler's line and column of an editor place.
  void to_compiler(EditorPosition position, std::size_t& line, std::size_t& column) const;
  // The byte offset of an editor place, for edits.
  std::size_t offset_of(EditorPosition position) const;

 private:
  std::size_t offset_of_compiler(std::size_t line, std::size_t column) const;
  EditorPosition position_of(std::size_t offset) const;

  std::string_view text_;
  Encoding encoding_;
  std::vector<std::size_t> editor_lines_;    // where each editor line starts
  std::vector<std::size_t> compiler_lines_;  // where each compiler line starts
};

}  // namespace zqdlsp
