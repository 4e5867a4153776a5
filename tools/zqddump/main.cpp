// zqddump FILE.zqd: lists a song file's header and records.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "songfile/song_dump.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zqddump FILE.zqd\n", stderr);
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (!file) {
    std::fprintf(stderr, "%s: error: can't read: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  unsigned char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) {
    std::fprintf(stderr, "%s: error: can't read: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  zqd::songfile::DumpResult result = zqd::songfile::dump_song(bytes);
  std::fputs(result.listing.c_str(), stdout);
  if (!result.ok) {
    std::fprintf(stderr, "%s: error: %s\n", argv[1], result.error.c_str());
    return 1;
  }
  return 0;
}
