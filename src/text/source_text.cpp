#include "text/source_text.hpp"

#include <bit>
#include <cstring>

namespace zqd::text {

namespace {

constexpr std::size_t block_size = 64;

#if defined(__x86_64__)
#include <immintrin.h>

// A bit for each LF, Ctrl-Z or CR among the 64 bytes at `block`: two 32-byte
// compares where the processor has AVX2, four 16-byte ones otherwise.
[[gnu::target("avx2")]] std::uint64_t half_block_bits_avx2(const char* at) {
  __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i hits =
      _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')),
                                      _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(ctrl_z))),
                      _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
}

[[gnu::target("avx2")]] std::uint64_t block_bits_avx2(const char* block) {
  return half_block_bits_avx2(block) | half_block_bits_avx2(block + 32) << 32;
}

std::uint64_t block_bits_sse2(const char* block) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cz = _mm_set1_epi8(ctrl_z);
  const __m128i cr = _mm_set1_epi8('\r');
  auto quarter = [&](const char* at) -> std::uint64_t {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cz)),
                                _mm_cmpeq_epi8(bytes, cr));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  };
  return quarter(block) | quarter(block + 16) << 16 | quarter(block + 32) << 32 |
         quarter(block + 48) << 48;
}

const bool has_avx2 = __builtin_cpu_supports("avx2");

std::uint64_t full_block_bits(const char* block) {
  return has_avx2 ? block_bits_avx2(block) : block_bits_sse2(block);
}
#else
std::uint64_t full_block_bits(const char* block) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < block_size; ++i) {
    char c = block[i];
    bits |= std::uint64_t{c == '\n' || c == ctrl_z || c == '\r'} << i;
  }
  return bits;
}
#endif

// The bits for the block at `block`, which may be cut short by `end`.
std::uint64_t block_bits(const char* block, const char* end) {
  auto size = static_cast<std::size_t>(end - block);
  if (size >= block_size) return full_block_bits(block);
  char padded[block_size] = {};
  std::memcpy(padded, block, size);
  return full_block_bits(padded) & ((std::uint64_t{1} << size) - 1);
}

}  // namespace

LineSweep::LineSweep(std::string_view raw)
    : pos_(raw.data()), end_(raw.data() + raw.size()), block_(raw.data()) {
  if (pos_ != end_) hits_ = block_bits(block_, end_);
}

bool LineSweep::next_block() {
  if (static_cast<std::size_t>(end_ - block_) <= block_size) return false;
  block_ += block_size;
  hits_ = block_bits(block_, end_);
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
