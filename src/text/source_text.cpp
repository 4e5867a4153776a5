#include "text/source_text.hpp"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zqd::text {

namespace {

constexpr char ctrl_z = '\x1a';

const char* find(std::string_view text, char c) {
  return static_cast<const char*>(std::memchr(text.data(), c, text.size()));
}

constexpr std::size_t block_size = 64;

// A bit for each LF or Ctrl-Z among the 64 bytes at `block`.
std::uint64_t line_end_bits(const char* block) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cz = _mm_set1_epi8(ctrl_z);
  auto bits16 = [&](int i) -> std::uint64_t {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cz))));
  };
  return bits16(0) | bits16(1) << 16 | bits16(2) << 32 | bits16(3) << 48;
#else
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < block_size; ++i)
    bits |= std::uint64_t{block[i] == '\n' || block[i] == ctrl_z} << i;
  return bits;
#endif
}

// The bits for the block at `block`, which may be cut short by `end`.
std::uint64_t block_bits(const char* block, const char* end) {
  if (static_cast<std::size_t>(end - block) >= block_size) return line_end_bits(block);
  char padded[block_size] = {};
  std::memcpy(padded, block, static_cast<std::size_t>(end - block));
  return line_end_bits(padded) & ((std::uint64_t{1} << (end - block)) - 1);
}

}  // namespace

LineReader::LineReader(std::string_view raw)
    : pos_(raw.data()), end_(raw.data() + raw.size()), block_(raw.data()) {
  if (pos_ != end_) hits_ = block_bits(block_, end_);
}

// The next LF or Ctrl-Z at or after `pos_`, or `end_`.
inline const char* LineReader::next_stop() {
  for (;;) {
    if (hits_ != 0) {
      const char* stop = block_ + std::countr_zero(hits_);
      hits_ &= hits_ - 1;
      return stop;
    }
    if (static_cast<std::size_t>(end_ - block_) <= block_size) return end_;
    block_ += block_size;
    hits_ = block_bits(block_, end_);
  }
}

// Moves on behind the line that ends at `stop`; false once the text has ended.
inline bool LineReader::move_past(const char* stop) {
  if (stop == end_) {
    pos_ = end_;
  } else if (*stop == ctrl_z) {
    pos_ = end_ = stop;
  } else {
    pos_ = stop + 1;
    return true;
  }
  return false;
}

void LineReader::skip_lines_starting_with(const std::array<bool, 256>& first) {
  while (pos_ != end_ && first[static_cast<unsigned char>(*pos_)]) {
    ++number_;
    if (!move_past(next_stop())) return;
  }
}

bool LineReader::next(std::string_view& line) {
  if (pos_ == end_) return false;
  const char* start = pos_;
  const char* stop = next_stop();
  line = {start, static_cast<std::size_t>(stop - start)};
  // a Ctrl-Z right after a line end leaves no line
  if (!move_past(stop) && line.empty()) return false;
  ++number_;
  was_decoded_ = find(line, '\r') != nullptr;
  if (was_decoded_) {
    decoded_.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
      // the byte after a CR is delivered in its place, even when it is a CR too
      if (line[i] == '\r' && ++i == line.size()) break;
      decoded_.push_back(line[i]);
    }
    line = decoded_;
  }
  if (const char* nul = find(line, '\0')) line = line.substr(0, nul - line.data());
  return true;
}

}  // namespace zqd::text
