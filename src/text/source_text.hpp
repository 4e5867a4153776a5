// The source file as the compiler reads it: DOS text, one line at a time.
//
// The rules, applied to the raw bytes in this order:
//   - the first Ctrl-Z (0x1A) ends the text;
//   - a CR is dropped and the byte after it is delivered as it is, so CR LF
//     reads as LF and CR CR reads as one ordinary CR;
//   - LF ends a line; a last line without LF still counts, and a final LF adds
//     no empty line;
//   - within a line, a NUL ends what the compiler sees of it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zqd::text {

constexpr char ctrl_z = '\x1a';

// Where a line ends: its LF, a NUL, or the Ctrl-Z that ends the text.
constexpr bool is_line_end(char c) {
  return c == '\n' || c == '\0' || c == ctrl_z;
}

// The raw lines of a text, found in one sweep, 64 bytes at a time, that
// looks for LF, Ctrl-Z and CR together; a CR is rare, and costs only the
// note that its line holds one.
class LineSweep {
 public:
  struct RawLine {
    const char* start;
    const char* stop;  // its LF, the Ctrl-Z, or the end of the bytes
    bool has_cr;
  };

  explicit LineSweep(std::string_view raw);

  // The next raw line, or false after the last one.
  bool next(RawLine& line) {
    if (pos_ == end_) return false;
    line.start = pos_;
    line.has_cr = false;
    for (;;) {
      if (hits_ != 0) {
        const char* hit = block_ + std::countr_zero(hits_);
        hits_ &= hits_ - 1;
        if (*hit == '\r') {
          line.has_cr = true;
          continue;
        }
        line.stop = hit;
        break;
      }
      if (!next_block()) {
        line.stop = end_;
        break;
      }
    }
    if (line.stop == end_) {
      pos_ = end_;
    } else if (*line.stop == ctrl_z) {
      pos_ = end_ = line.stop;
      // a Ctrl-Z right after a line end leaves no line
      if (line.stop == line.start) return false;
    } else {
      pos_ = line.stop + 1;
    }
    return true;
  }

  // The end of the text: the end of the bytes, or the first Ctrl-Z once the
  // sweep has reached it.
  const char* text_end() const { return end_; }

 private:
  // Moves on to the next 64 bytes; false when there are none.
  bool next_block();

  const char* pos_;  // where the next line starts
  const char* end_;
  const char* block_;
  std::uint64_t hits_ = 0;  // LF, Ctrl-Z and CR in the block, not yet reached
};

// A raw line as the compiler reads it: CRs dropped, cut at its first NUL;
// the second form decodes into `line`, reusing its memory.
std::string decode_line(const char* start, const char* stop);
void decode_line(const char* start, const char* stop, std::string& line);

// The decoded lines of a text, one after the other.
class LineReader {
 public:
  explicit LineReader(std::string_view raw) : sweep_(raw) {}

  // The next line, or false after the last one; it stays valid until the next call.
  bool next(std::string_view& line);

  // The 1-based number of the line last read.
  std::size_t line_number() const { return number_; }

 private:
  LineSweep sweep_;
  std::string decoded_;
  std::size_t number_ = 0;
};

}  // namespace zqd::text
