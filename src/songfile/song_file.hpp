// The song file's layout and its event codes.
//
//   offset 0..19   big-endian offsets of the ten part streams, A to J
//   offset 20      reserved, 0
//   offset 21      initial timer B value
//   offset 22..23  big-endian offset of the user voice table
//   offset 24      the title, then its terminating 0
//   then           the part streams A to J, back to back, each a run of
//                  two-byte records [code][parameter] ended by [254][0]
//   last           the user voice table, one byte 0
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zqd::songfile {

constexpr std::size_t part_count = 10;
constexpr std::size_t header_size = 24;
constexpr std::size_t reserved_offset = 20;
constexpr std::size_t timer_b_offset = 21;
constexpr std::size_t voice_table_field = 22;
constexpr std::size_t title_offset = header_size;
// Every offset in the header is 16 bits wide.
constexpr std::size_t max_offset = 0xffff;

enum EventCode : std::uint8_t {
  // notes are 1 to 97: octave * 12 + semitone (c is 1, b is 12)
  rest = 128,
  pitch_bend_down = 242,
  switch_v = 243,
  marker = 244,
  switch_star = 245,
  pitch_bend = 246,
  volume = 247,
  pan = 248,
  tie = 249,
  loop_end = 250,
  loop_start = 251,
  tempo = 252,
  value_command = 253,
  end_of_part = 254,
  voice = 255,
};

constexpr char part_letter(std::size_t part) {
  return static_cast<char>('A' + part);
}

// The length suffix that gives a note, rest or tie this many ticks, or ""
// when only '%' can: 24 is "4", 9 is "16.".
constexpr std::string_view length_suffix(std::uint8_t ticks) {
  switch (ticks) {
    case 144: return "1.";
    case 96: return "1";
    case 72: return "2.";
    case 48: return "2";
    case 36: return "4.";
    case 32: return "3";
    case 24: return "4";
    case 18: return "8.";
    case 16: return "6";
    case 12: return "8";
    case 9: return "16.";
    case 8: return "12";
    case 6: return "16";
    case 3: return "32";
    default: return "";
  }
}

}  // namespace zqd::songfile
