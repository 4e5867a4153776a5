// A readable listing of a song file, for zqddump and for tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zqd::songfile {

struct DumpResult {
  bool ok = false;
  std::string listing;  // what was read, up to the fault when !ok
  std::string error;    // why the bytes are no well-formed song file
};

DumpResult dump_song(std::span<const std::uint8_t> song);

// The event of one record in the words of the MML that makes it: "o4 c 24",
// "t120", "v12".
std::string describe_record(std::uint8_t code, std::uint8_t parameter);

}  // namespace zqd::songfile
