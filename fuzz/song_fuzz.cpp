// libFuzzer target: any bytes as a song file. Reading them never goes
// outside them, and a song file that reads back must list and must compile
// back from its decompiled source to the same bytes.
#include <algorithm>
#include <cstdint>
#include <span>

#include "zqd/compile.hpp"
#include "zqd/decompile.hpp"
#include "zqd/listing.hpp"
#include "zqd/song.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  zqd::ReadResult read = zqd::read_song(bytes);
  if (!read.ok) {
    // a fault lies inside the file, but for the end of a file too short
    bool inside = read.fault.offset < size || (size < 46 && read.fault.offset == size);
    if (read.fault.message.empty() || !inside) __builtin_trap();
    return 0;
  }
  if (zqd::list_song(read.song).empty()) __builtin_trap();
  zqd::Outcome again = zqd::compile(zqd::decompile(read.song));
  if (!again.ok || !std::equal(again.song.begin(), again.song.end(), bytes.begin(), bytes.end()))
    __builtin_trap();
  return 0;
}
