// The source file as the compiler reads it: DOS text, one line at a time.
#pragma once

#include <cstddef>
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
// inside it is decoded, into a buffer that the next line reuses.
class LineReader {
 public:
  explicit LineReader(std::string_view raw);

  // The next line, or false after the last one.
  bool next(std::string_view& line);

  // The next line's raw bytes up to its line end, undecoded: enough to tell
  // what the line is from its first character. False after the last line.
  bool peek(std::string_view& raw_line);
  // Passes over the line that `peek` showed.
  void skip();

  // The 1-based number of the line last read or passed over.
  std::size_t line_number() const { return number_; }
  // Whether the line last read is in the reused buffer rather than the raw text.
  bool was_decoded() const { return was_decoded_; }

 private:
  std::string_view rest_;
  std::string_view pending_;  // the raw line that `peek` found
  bool has_pending_ = false;
  std::size_t number_ = 0;
  std::string decoded_;
  bool was_decoded_ = false;
};

}  // namespace zqd::text
