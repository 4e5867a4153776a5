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
[[gnu::target("avx2")]] inline std::uint64_t half_block_bits_avx2(const char* at) {
  __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i hits =
      _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')),
                                      _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(ctrl_z))),
                      _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
}

[[gnu::target("avx2")]] inline std::uint64_t block_bits_avx2(const char* block) {
  return half_block_bits_avx2(block) | half_block_bits_avx2(block + 32) << 32;
}

inline std::uint64_t quarter_block_bits_sse2(const char* at) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8(ctrl_z))),
                              _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

inline std::uint64_t block_bits_sse2(const char* block) {
  return quarter_block_bits_sse2(block) | quarter_block_bits_sse2(block + 16) << 16 |
         quarter_block_bits_sse2(block + 32) << 32 | quarter_block_bits_sse2(block + 48) << 48;
}

// The first whole block from `block` on with a hit in it, and its bits in
// `bits`; or where the whole blocks end, with `bits` 0. A long line's
// blocks go by in this one loop.
[[gnu::target("avx2")]] const char* find_hits_avx2(const char* block, const char* end,
                                                   std::uint64_t& bits) {
  for (; end - block >= static_cast<std::ptrdiff_t>(block_size); block += block_size) {
    bits = block_bits_avx2(block);
    if (bits != 0) return block;
  }
  bits = 0;
  return block;
}

const char* find_hits_sse2(const char* block, const char* end, std::uint64_t& bits) {
  for (; end - block >= static_cast<std::ptrdiff_t>(block_size); block += block_size) {
    bits = block_bits_sse2(block);
    if (bits != 0) return block;
  }
  bits = 0;
  return block;
}

using FindHits = const char* (*)(const char*, const char*, std::uint64_t&);
const FindHits find_hits = __builtin_cpu_supports("avx2") ? find_hits_avx2 : find_hits_sse2;
#else
std::uint64_t plain_block_bits(const char* block) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < block_size; ++i) {
    char c = block[i];
    bits |= std::uint64_t{c == '\n' || c == ctrl_z || c == '\r'} << i;
  }
  return bits;
}

const char* find_hits(const char* block, const char* end, std::uint64_t& bits) {
  for (; end - block >= static_cast<std::ptrdiff_t>(block_size); block += block_size) {
    bits = plain_block_bits(block);
    if (bits != 0) return block;
  }
  bits = 0;
  return block;
}
#endif

// The bits of the last block, cut short by `end`.
std::uint64_t last_block_bits(const char* block, const char* end) {
  auto size = static_cast<std::size_t>(end - block);
  char padded[block_size] = {};
  std::memcpy(padded, block, size);
  std::uint64_t bits;
  find_hits(padded, padded + block_size, bits);
  return bits & ((std::uint64_t{1} << size) - 1);
}

// The block at `block` with a hit, or the last one, cut short; its bits in `bits`.
inline const char* next_hits(const char* block, const char* end, std::uint64_t& bits) {
  block = find_hits(block, end, bits);
  if (bits == 0 && block != end) [[unlikely]]
    bits = last_block_bits(block, end);
  return block;
}

}  // namespace

LineSweep::LineSweep(std::string_view raw)
    : pos_(raw.data()), end_(raw.data() + raw.size()), block_(raw.data()) {
  if (pos_ != end_) block_ = next_hits(block_, end_, hits_);
}

bool LineSweep::next_block() {
  if (static_cast<std::size_t>(end_ - block_) <= block_size) return false;
  block_ = next_hits(block_ + block_size, end_, hits_);
  return true;
}

std::string decode_line(const char* start, const char* stop) {
  std::string line;
  decode_line(start, stop, line);
  return line;
}

void decode_line(const char* start, const char* stop, std::string& line) {
  line.clear();
  for (const char* p = start; p != stop; ++p) {
    // the byte after a CR is delivered in its place, even when it is a CR too
    if (*p == '\r' && ++p == stop) break;
    if (*p == '\0') break;
    line.push_back(*p);
  }
}

bool LineReader::next(std::string_view& line) {
  LineSweep::RawLine raw;
  if (!sweep_.next(raw)) return false;
  ++number_;
  decode_line(raw.start, raw.stop, decoded_);
  line = decoded_;
  return true;
}

}  // namespace zqd::text
