/*
 * Reads a file into a string through stdio, in 64 KiB chunks.
 */
#include "common/read_file.hpp"

#include <cerrno>
#include <cstdio>

namespace zqdtools {

std::optional<std::string> read_file(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string content;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, got);
  // fread gives 0 at the end and on an error alike, so ferror decides; errno is saved because
  // fclose may change it.
  bool failed = std::ferror(file);
  int error = errno;
  std::fclose(file);
  if (failed) {
    errno = error;
    return std::nullopt;
  }
  return content;
}

}  // namespace zqdtools
