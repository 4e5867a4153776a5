#include "text/source_text.hpp"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zqd::text {

namespace {

constexpr std::size_t block_size = 64;

struct BlockBits {
  std::uint64_t stops;  // LF or Ctrl-Z
  std::uint64_t crs;
};

BlockBits full_block_bits(const char* block) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cz = _mm_set1_epi8(ctrl_z);
  const __m128i cr = _mm_set1_epi8('\r');
  BlockBits bits{0, 0};
  for (int i = 0; i < 4; ++i) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
    auto stops = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cz))));
    auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
    bits.stops |= std::uint64_t{stops} << (16 * i);
    bits.crs |= std::uint64_t{crs} << (16 * i);
  }
  return bits;
#else
  BlockBits bits{0, 0};
  for (std::size_t i = 0; i < block_size; ++i) {
    bits.stops |= std::uint64_t{block[i] == '\n' || block[i] == ctrl_z} << i;
    bits.crs |= std::uint64_t{block[i] == '\r'} << i;
  }
  return bits;
#endif
}

// The bits for the block at `block`, which may be cut short by `end`.
BlockBits block_bits(const char* block, const char* end) {
  auto size = static_cast<std::size_t>(end - block);
  if (size >= block_size) return full_block_bits(block);
  char padded[block_size] = {};
  std::memcpy(padded, block, size);
  BlockBits bits = full_block_bits(padded);
  std::uint64_t inside = (std::uint64_t{1} << size) - 1;
  return {bits.stops & inside, bits.crs & inside};
}

// The bits from `from` on, up to but not including `to`, of a 64-bit mask.
std::uint64_t bits_between(std::size_t from, std::size_t to) {
  std::uint64_t below_to = to >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
  std::uint64_t below_from = from >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << from) - 1;
  return below_to & ~below_from;
}

}  // namespace

LineSweep::LineSweep(std::string_view raw)
    : pos_(raw.data()), end_(raw.data() + raw.size()), block_(raw.data()) {
  if (pos_ != end_) load_block();
}

void LineSweep::load_block() {
  BlockBits bits = block_bits(block_, end_);
  stops_ = bits.stops;
  crs_ = bits.crs;
}

bool LineSweep::next(RawLine& line) {
  if (pos_ == end_) return false;
  line.start = pos_;
  line.has_cr = false;
  for (;;) {
    auto from = static_cast<std::size_t>(std::max(line.start, block_) - block_);
    if (stops_ != 0) {
      auto at = static_cast<std::size_t>(std::countr_zero(stops_));
      stops_ &= stops_ - 1;
      line.stop = block_ + at;
      line.has_cr = line.has_cr || (crs_ & bits_between(from, at)) != 0;
      break;
    }
    line.has_cr = line.has_cr || (crs_ & bits_between(from, block_size)) != 0;
    if (static_cast<std::size_t>(end_ - block_) <= block_size) {
      line.stop = end_;
      break;
    }
    block_ += block_size;
    load_block();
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

std::string decode_line(const char* start, const char* stop) {
  std::string line;
  line.reserve(static_cast<std::size_t>(stop - start));
  for (const char* p = start; p != stop; ++p) {
    // the byte after a CR is delivered in its place, even when it is a CR too
    if (*p == '\r' && ++p == stop) break;
    if (*p == '\0') break;
    line.push_back(*p);
  }
  return line;
}

bool LineReader::next(std::string_view& line) {
  LineSweep::RawLine raw;
  if (!sweep_.next(raw)) return false;
  ++number_;
  decoded_ = decode_line(raw.start, raw.stop);
  line = decoded_;
  return true;
}

}  // namespace zqd::text
