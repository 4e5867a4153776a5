// printf-style formatting into a std::string, for the song file's short
// messages and listing lines.
#pragma once

#include <cstdio>
#include <string>

namespace zqd::songfile {

std::string format(const char* pattern, auto... values) {
  char out[200];
  std::snprintf(out, sizeof out, pattern, values...);
  return out;
}

}  // namespace zqd::songfile
