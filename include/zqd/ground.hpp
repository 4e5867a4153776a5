// What every floor of the library may include: the parts and the time base.
#pragma once

#include <cstddef>

namespace zqd {

// A song has ten parts, A to J.
constexpr std::size_t part_count = 10;

constexpr char part_letter(std::size_t part) {
  return static_cast<char>('A' + part);
}

// Lengths are in ticks: 24 a beat (a quarter note), 96 a bar of four beats.
constexpr int ticks_per_beat = 24;
constexpr int ticks_per_bar = 4 * ticks_per_beat;

}  // namespace zqd
