// libFuzzer target: any bytes as a song file. Reading them never goes
// outside them, and a song file that reads back must list and must compile
// back from its decompiled source to the same bytes.
#include <algorithm>
#include <cstdint>
#include <span>

#include "driver/compile.hpp"
#include "mml/decompile.hpp"
#include "songfile/song_listing.hpp"
#include "songfile/song_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  zqd::songfile::ReadResult read = zqd::songfile::read_song(bytes);
  if (!read.ok) {
    if (read.fault.message.empty() || read.fault.offset > size) __builtin_trap();
    return 0;
  }
  if (zqd::songfile::list_song(read.song).empty()) __builtin_trap();
  zqd::Outcome again = zqd::compile(zqd::mml::decompile(read.song));
  if (!again.ok || !std::equal(again.song.begin(), again.song.end(), bytes.begin(), bytes.end()))
    __builtin_trap();
  return 0;
}
