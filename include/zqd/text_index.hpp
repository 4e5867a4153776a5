// Places in a source, as the compiler counts them and as an editor does.
//
// The compiler reads DOS text: its lines end at LF, a CR is dropped and the
// byte after it kept, the first Ctrl-Z ends the text, and its columns are
// bytes of the line once the CRs are gone, from 1 (as in Diagnostic). An
// editor's lines end at LF, CR LF and, in most editors, a lone CR; its
// characters are UTF-16 code units or UTF-8 bytes, from 0. Both map through
// the byte offset in the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zqd {

enum class TextUnits : std::uint8_t { utf8, utf16 };

// Whether a lone CR ends an editor's line (an LSP client's does); an editor
// told to split at LF alone keeps it inside the line.
enum class LineBreaks : std::uint8_t { lf_and_lone_cr, lf_only };

struct SourcePlace {
  std::size_t line;    // from 1
  std::size_t column;  // from 1
};

struct EditorPlace {
  std::size_t line;       // from 0
  std::size_t character;  // from 0, in the editor's units
};

class TextIndex {
 public:
  TextIndex(std::string_view text, TextUnits units, LineBreaks breaks = LineBreaks::lf_and_lone_cr);

  // The byte offset of a compiler place: of the byte it reads, past a CR
  // that is dropped before it. Line 0 is the start of the text, a line past
  // the last is its end, and a column past a line's end is that end.
  std::size_t offset_of(SourcePlace place) const;
  // Just behind the byte of a place, before a CR dropped after it: where a
  // range whose last column it is ends.
  std::size_t end_of(SourcePlace place) const;
  SourcePlace source_place(std::size_t offset) const;

  // The byte offset of an editor place, the rest of a character included.
  std::size_t offset_of(EditorPlace place) const;
  EditorPlace editor_place(std::size_t offset) const;
  // How many of the editor's units come before an offset, from the start of
  // the text, for an editor that counts its places that way.
  std::size_t units_before(std::size_t offset) const;

  EditorPlace to_editor(SourcePlace place) const { return editor_place(offset_of(place)); }
  SourcePlace to_source(EditorPlace place) const { return source_place(offset_of(place)); }

 private:
  std::size_t units_between(std::size_t from, std::size_t to) const;

  std::string_view text_;
  TextUnits units_;
  struct SourceLine {
    std::size_t start;
    std::size_t stop;  // its LF, or the end of the text
    bool has_cr;
  };
  std::vector<SourceLine> source_lines_;
  std::vector<std::size_t> editor_lines_;  // where each editor line starts
  std::vector<std::size_t> editor_units_;  // the units before each editor line
  std::vector<bool> ascii_;                // each editor line: one unit a byte
};

}  // namespace zqd
