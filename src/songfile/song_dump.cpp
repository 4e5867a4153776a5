/*
 * Lists a song file straight from its bytes, without building a song model first. The header check
 * has to come first, because the later steps use the header's offsets as indexes without testing
 * them again. Each part is then walked from its own offset to the next one, and the last one to
 * the voice table. Text is appended to the result as it is made, so a fault in a part leaves the
 * lines before it in place.
 */
#include "songfile/song_dump.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "songfile/song_file.hpp"

namespace zqd::songfile {

namespace {

// Text beyond 159 characters is cut off, so pieces of unbounded length such as the title are
// joined as strings instead.
std::string format(const char* pattern, auto... values) {
  char out[160];
  std::snprintf(out, sizeof out, pattern, values...);
  return out;
}

// High byte first: 01 2c reads as 0x012c, or 300. The caller must make sure that field + 1 lies
// inside the song.
std::size_t offset_at(std::span<const std::uint8_t> song, std::size_t field) {
  return std::size_t{song[field]} << 8 | song[field + 1];
}

std::string quoted_title(std::span<const std::uint8_t> song, std::size_t end) {
  std::string out = "\"";
  for (std::size_t i = title_offset; i < end; ++i) {
    char c = static_cast<char>(song[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (song[i] < 0x20 || song[i] >= 0x7f) {
      out += format("\\x%02x", song[i]);
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string describe_note(std::uint8_t code, std::uint8_t ticks) {
  static constexpr std::array<std::string_view, 12> names = {"c",  "c+", "d",  "d+", "e",  "f",
                                                             "f+", "g",  "g+", "a",  "a+", "b"};
  // The code must be at least 1, since 0 would give the index -1. Code 60 gives 59 % 12 = 11 and
  // 59 / 12 = 4, so "o4 b".
  std::string_view name = names[(code - 1) % 12];
  return format("o%d %-2.*s %d", (code - 1) / 12, static_cast<int>(name.size()), name.data(),
                ticks);
}

std::string describe_volume(std::uint8_t parameter) {
  // Volume is stored inverted and doubled: 36 is v0, 12 is v12 and 6 is v15. Other bytes are shown
  // raw, as the division would hide the difference: 7 would read as v14, just like 8.
  if (parameter % 2 == 0 && parameter >= 6 && parameter <= 36)
    return format("v%d", (36 - parameter) / 2);
  return format("volume parameter %d", parameter);
}

// Lists one part's records; false with `error` set when the stream runs out of
// the file or past `limit` before its end-of-part record.
bool dump_part(std::span<const std::uint8_t> song, std::size_t part, std::size_t start,
               std::size_t limit, std::string& listing, std::string& error) {
  listing += format("part %c at 0x%04zx\n", part_letter(part), start);
  // Testing at + 1 keeps both bytes of a record below the limit, so a single byte left over is not
  // read as a record.
  for (std::size_t at = start; at + 1 < limit; at += 2) {
    listing += format("  %04zx  %02x %02x  %s\n", at, song[at], song[at + 1],
                      describe_record(song[at], song[at + 1]).c_str());
    if (song[at] == end_of_part) {
      // The end record has to finish exactly at the limit; a gap before the next part is a fault
      // even when the stream itself is complete.
      if (at + 2 == limit) return true;
      error = format("part %c ends at 0x%04zx, but the next part starts at 0x%04zx",
                     part_letter(part), at + 2, limit);
      return false;
    }
  }
  error = format("part %c has no end-of-part record", part_letter(part));
  return false;
}

bool check_header(std::span<const std::uint8_t> song, std::string& error) {
  if (song.size() < header_size + 2) {
    error = format("%zu bytes are too few for a song file", song.size());
    return false;
  }
  // The lowest possible offset for part A is 25, behind the header and the lone terminator of an
  // empty title.
  std::size_t previous = header_size + 1;
  for (std::size_t field = 0; field <= 2 * part_count; field += 2) {
    // The ten part fields end at byte 18. The step to 20 would land on the reserved byte, so it is
    // redirected to the voice table field at 22, and the next step ends the loop.
    if (field == 2 * part_count) field = voice_table_field;
    std::size_t offset = offset_at(song, field);
    // Equal offsets pass here; the part left without any bytes is then reported by dump_part as
    // having no end-of-part record.
    if (offset < previous || offset >= song.size()) {
      error = format("the offset 0x%04zx at header byte %zu is out of place", offset, field);
      return false;
    }
    previous = offset;
  }
  return true;
}

}  // namespace

std::string describe_record(std::uint8_t code, std::uint8_t parameter) {
  if (code >= 1 && code <= 97) return describe_note(code, parameter);
  switch (code) {
    case rest: return format("r  %d", parameter);
    case tie: return format("&  %d", parameter);
    case pitch_bend_down: return format("!-%d", parameter);
    case pitch_bend: return format("!%d", parameter);
    case switch_v: return format("V%d", parameter);
    case switch_star: return format("*%d", parameter);
    case marker: return "L";
    case volume: return describe_volume(parameter);
    case pan:
      return parameter % 64 == 0 ? format("p%d", parameter / 64) : format("pan %d", parameter);
    case loop_end: return format("]%d", parameter);
    case loop_start: return "[";
    case tempo: return format("t%d", parameter);
    case value_command: return format("#%d", parameter);
    case end_of_part: return "end of part";
    case voice: return format("@%d", parameter);
    default: return format("unknown event code %d", code);
  }
}

DumpResult dump_song(std::span<const std::uint8_t> song) {
  DumpResult result;
  if (!check_header(song, result.error)) return result;
  std::size_t part_a = offset_at(song, 0);
  std::size_t voice_table = offset_at(song, voice_table_field);
  // The header check guarantees part_a is at least 25, so the title's end cannot fall before its
  // start. The byte before part A is left out as the terminator's place.
  result.listing += "title " + quoted_title(song, part_a - 1) + "\n";
  result.listing += format("timer B %d\n", song[timer_b_offset]);
  for (std::size_t part = 0; part < part_count; ++part) {
    std::size_t limit = part + 1 < part_count ? offset_at(song, 2 * part + 2) : voice_table;
    if (!dump_part(song, part, offset_at(song, 2 * part), limit, result.listing, result.error))
      return result;
  }
  result.listing += format("voice table at 0x%04zx\n", voice_table);
  // The voice table is a single byte, so it must be the last one. The subtraction cannot wrap,
  // since its offset was checked to be below the size.
  if (voice_table + 1 != song.size()) {
    result.error = format("%zu bytes follow the voice table", song.size() - voice_table - 1);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace zqd::songfile
