// zqddump FILE.zqd: lists a song file's header and records.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "common/read_file.hpp"
#include "songfile/song_dump.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zqddump FILE.zqd\n", stderr);
    return 2;
  }
  errno = 0;
  std::optional<std::string> content = zqdtools::read_file(argv[1]);
  if (!content) {
    std::fprintf(stderr, "%s: error: can't read: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content->data()),
                                      content->size());
  zqd::songfile::DumpResult result = zqd::songfile::dump_song(bytes);
  std::fputs(result.listing.c_str(), stdout);
  if (!result.ok) {
    std::fprintf(stderr, "%s: error: %s\n", argv[1], result.error.c_str());
    return 1;
  }
  return 0;
}
