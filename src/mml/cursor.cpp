/*
 * Skips runs of blanks, tabs, dots and digits in whole blocks, with AVX2 or SSE2 on x86-64 and not
 * at all elsewhere. A line end is not among the skipped bytes, so a run stops there even when
 * readable bytes follow.
 */
#include "mml/cursor.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zqd::mml {

#if defined(__x86_64__)

namespace {

// A bit for each blank, tab, dot or digit among 32 bytes. A digit is a byte
// whose distance above '0' is at most 9, as an unsigned byte.
[[gnu::target("avx2")]] unsigned passed_bits_avx2(const char* at) {
  __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i above_zero = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  // A byte equals its minimum with 9 only when it is at most 9: '5' gives 5 and matches, while '/'
  // wraps to 255 and doesn't.
  __m256i digit = _mm256_cmpeq_epi8(_mm256_min_epu8(above_zero, _mm256_set1_epi8(9)), above_zero);
  __m256i blank = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(' ')),
                                  _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\t')));
  __m256i dot = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('.'));
  return static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(digit, blank), dot)));
}

[[gnu::target("avx2")]] const char* skip_avx2(const char* at, const char* readable_end) {
  // A load happens only with 32 readable bytes left; a shorter tail is left to the caller.
  while (readable_end - at >= 32) {
    unsigned passed = passed_bits_avx2(at);
    // The lowest bit is the first byte, so the count of trailing ones is the distance to the first
    // byte that ends the run.
    if (passed != 0xffffffffu) return at + std::countr_one(passed);
    at += 32;
  }
  return at;
}

// SSE2 belongs to every x86-64 processor, so this needs no target attribute.
unsigned passed_bits_sse2(const char* at) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i above_zero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(above_zero, _mm_set1_epi8(9)), above_zero);
  __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
  __m128i dot = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(digit, blank), dot)));
}

const char* skip_sse2(const char* at, const char* readable_end) {
  while (readable_end - at >= 16) {
    unsigned passed = passed_bits_sse2(at);
    if (passed != 0xffffu) return at + std::countr_one(passed);
    at += 16;
  }
  return at;
}

// Asked once at start-up, not for each run.
const bool has_avx2 = __builtin_cpu_supports("avx2");

}  // namespace

const char* skip_blank_blocks(const char* at, const char* readable_end) {
  return has_avx2 ? skip_avx2(at, readable_end) : skip_sse2(at, readable_end);
}

#else

const char* skip_blank_blocks(const char* at, const char*) {
  return at;
}

#endif

}  // namespace zqd::mml
