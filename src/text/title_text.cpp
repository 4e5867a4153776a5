// The title's decoder: UTF-8, else Shift-JIS, else Latin-1, each tried on the
// whole title so that one title never mixes two encodings.
#include "text/title_text.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace zqd::text {

namespace {

struct ShiftJisCode {
  std::uint16_t code;  // a single byte, or lead * 256 + trail
  std::uint16_t code_point;
};

constexpr ShiftJisCode shift_jis_codes[] = {
#include "text/shift_jis_table.inc"
};

// the playground's library has no std::ranges algorithms
static_assert(std::is_sorted(std::begin(shift_jis_codes), std::end(shift_jis_codes),
                             [](ShiftJisCode a, ShiftJisCode b) { return a.code < b.code; }));

std::optional<std::uint16_t> shift_jis_code_point(std::uint16_t code) {
  const ShiftJisCode* found = std::lower_bound(
      std::begin(shift_jis_codes), std::end(shift_jis_codes), code,
      [](ShiftJisCode entry, std::uint16_t wanted) { return entry.code < wanted; });
  if (found == std::end(shift_jis_codes) || found->code != code) return std::nullopt;
  return found->code_point;
}

// Shift-JIS and Latin-1 reach no further than U+FFFF: three bytes at most.
void append_utf8(std::string& out, unsigned point) {
  auto put = [&](unsigned value) { out += static_cast<char>(value); };
  if (point < 0x80) {
    put(point);
  } else if (point < 0x800) {
    put(0xc0 | point >> 6);
    put(0x80 | (point & 0x3f));
  } else {
    put(0xe0 | point >> 12);
    put(0x80 | (point >> 6 & 0x3f));
    put(0x80 | (point & 0x3f));
  }
}

// The length of a UTF-8 sequence from its first byte; 0 for a byte no
// sequence starts with (a continuation byte, an overlong 0xc0 or 0xc1, 0xf5 up).
std::size_t sequence_length(unsigned lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xc2) return 0;
  if (lead < 0xe0) return 2;
  if (lead < 0xf0) return 3;
  return lead < 0xf5 ? 4 : 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_utf8(std::string_view text) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  for (std::size_t at = 0; at < text.size();) {
    unsigned lead = byte(at);
    std::size_t length = sequence_length(lead);
    if (length == 0 || text.size() - at < length) return false;
    for (std::size_t i = 1; i < length; ++i)
      if ((byte(at + i) & 0xc0) != 0x80) return false;
    // the second byte's range rules out the rest of the overlong forms, the
    // surrogates and what lies past U+10FFFF
    unsigned second = length > 1 ? byte(at + 1) : 0x80;
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second > 0x9f) ||
        (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second > 0x8f))
      return false;
    at += length;
  }
  return true;
}

std::optional<std::string> from_shift_jis(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (auto point = shift_jis_code_point(lead)) {
      append_utf8(out, *point);
      at += 1;
      continue;
    }
    if (at + 1 == text.size()) return std::nullopt;
    auto trail = static_cast<unsigned char>(text[at + 1]);
    auto point = shift_jis_code_point(static_cast<std::uint16_t>(lead << 8 | trail));
    if (!point) return std::nullopt;
    append_utf8(out, *point);
    at += 2;
  }
  return out;
}

std::string from_latin1(std::string_view text) {
  std::string out;
  for (char c : text) append_utf8(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace

std::string title_text(std::string_view title) {
  if (is_utf8(title)) return std::string(title);
  if (auto decoded = from_shift_jis(title)) return std::move(*decoded);
  return from_latin1(title);
}

}  // namespace zqd::text
