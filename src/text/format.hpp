// printf-style formatting into a std::string, of any length, with the
// pattern checked against its arguments by the compiler.
#pragma once

#include <string>

namespace zqd::text {

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

}  // namespace zqd::text
