// The source file as the compiler reads it: DOS text, split into lines once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zqd::text {

// A source file decoded under the DOS text rules and split at its line feeds.
//
// The rules, applied to the raw bytes in this order:
//   - the first Ctrl-Z (0x1A) ends the text;
//   - a CR is dropped and the byte after it is delivered as it is, so CR LF
//     reads as LF and CR CR reads as one ordinary CR;
//   - LF ends a line; a last line without LF still counts, and a final LF adds
//     no empty line;
//   - within a line, a NUL ends what the compiler sees of it.
class SourceText {
 public:
  explicit SourceText(std::string_view raw);

  std::size_t line_count() const { return lines_.size(); }

  // The line with this 0-based index, or the empty line beyond the last one
  // (a missing title or timer B line reads as empty).
  std::string_view line(std::size_t index) const;

 private:
  std::string decoded_;  // filled only when the raw text needs decoding
  std::string_view text_;
  std::vector<std::pair<std::size_t, std::size_t>> lines_;  // offset, length
};

// The raw bytes under the Ctrl-Z and CR rules, before they are split into lines.
std::string decode_dos_text(std::string_view raw);

}  // namespace zqd::text
