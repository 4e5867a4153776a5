// The source file as the compiler reads it: DOS text, one line at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zqd::text {

// Reads a source under the DOS text rules, in one sweep over its bytes.
//
// The rules, applied to the raw bytes in this order:
//   - the first Ctrl-Z (0x1A) ends the text;
//   - a CR is dropped and the byte after it is delivered as it is, so CR LF
//     reads as LF and CR CR reads as one ordinary CR;
//   - LF ends a line; a last line without LF still counts, and a final LF adds
//     no empty line;
//   - within a line, a NUL ends what the compiler sees of it.
//
// A line that holds no CR is a view into the raw text; only a line with a CR
// inside it is decoded, into a buffer that the next line reuses. Line ends
// and the Ctrl-Z are looked for together, in one sweep over the bytes.
class LineReader {
 public:
  explicit LineReader(std::string_view raw);

  // The next line, or false after the last one.
  bool next(std::string_view& line);

  // Passes over the lines ahead whose first raw byte is marked in `first`,
  // which must not mark a CR or a Ctrl-Z: a fast way over comment lines.
  void skip_lines_starting_with(const std::array<bool, 256>& first);

  // The 1-based number of the line last read or passed over.
  std::size_t line_number() const { return number_; }
  // Whether the line last read is in the reused buffer rather than the raw text.
  bool was_decoded() const { return was_decoded_; }

 private:
  // The LFs and Ctrl-Zs are found 64 bytes at a time: `hits_` has a bit for
  // each one in the block at `block_` that no line has reached yet.
  const char* next_stop();
  bool move_past(const char* stop);

  const char* pos_;  // where the next line starts
  // where the text ends: the end of the raw bytes until a Ctrl-Z turns up
  const char* end_;
  const char* block_;
  std::uint64_t hits_ = 0;
  std::size_t number_ = 0;
  std::string decoded_;
  bool was_decoded_ = false;
};

}  // namespace zqd::text
