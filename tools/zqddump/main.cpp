// zqddump [--mml] FILE.zqd: checks a song file, then lists it or writes it
// back as MML.
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "common/file_bytes.hpp"
#include "zqd/listing.hpp"
#include "zqd/song.hpp"

namespace {

int usage() {
  std::fputs("usage: zqddump [--mml] FILE.zqd\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool as_mml = argc == 3 && std::string_view(argv[1]) == "--mml";
  if (argc != 2 && !as_mml) return usage();
  const char* path = argv[argc - 1];
  if (!as_mml && path[0] == '-' && path[1] != '\0') return usage();

  zqdtools::report_files_that_shrink();
  zqdtools::FileBytes content(path);
  if (!content.ok()) {
    std::fprintf(stderr, "%s: error: can't read the song file: %s\n", path,
                 std::strerror(content.error()));
    return 1;
  }
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.bytes().data()),
                                      content.bytes().size());
  zqd::ReadResult read = zqd::read_song(bytes);
  if (!read.ok) {
    std::fprintf(stderr, "%s: offset 0x%04zx: %s\n", path, read.fault.offset,
                 read.fault.message.c_str());
    return 1;
  }
  std::string text = as_mml ? zqd::decompile(read.song) : zqd::list_song(read.song);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
