#include "text/format.hpp"

#include <cstdarg>
#include <cstdio>

namespace zqd::text {

std::string format(const char* pattern, ...) {
  // most messages and listing lines fit a small buffer, formatted once
  char small[256];
  va_list args;
  va_start(args, pattern);
  va_list again;
  va_copy(again, args);
  int size = std::vsnprintf(small, sizeof small, pattern, args);
  va_end(args);
  std::string out;
  if (size > 0 && static_cast<std::size_t>(size) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(size));
  } else if (size > 0) {
    out.resize(static_cast<std::size_t>(size));
    std::vsnprintf(out.data(), out.size() + 1, pattern, again);
  }
  va_end(again);
  return out;
}

}  // namespace zqd::text
