// zqdc_inputs DIR: writes the benchmark's sources as files, for timing the
// commands on them: typical.mml, large.mml and long_line.mml.
#include <cstdio>
#include <string>

#include "inputs.hpp"

namespace {

bool write(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: zqdc_inputs DIR\n", stderr);
    return 2;
  }
  std::string dir = argv[1];
  bool ok = write(dir + "/typical.mml", zqd::bench::typical_song()) &&
            write(dir + "/large.mml", zqd::bench::large_source()) &&
            write(dir + "/long_line.mml", zqd::bench::long_line_source());
  if (!ok) std::perror(argv[1]);
  return ok ? 0 : 1;
}
