// The compiler's core: a source held in memory in, a song file's bytes out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/diagnostic.hpp"

namespace zqd {

struct Outcome {
  bool ok = false;
  std::vector<std::uint8_t> song;  // the whole song file; empty unless ok
  std::string console;             // the lines the compiler prints on standard output
  std::vector<Diagnostic> diagnostics;
};

// Compiles the raw bytes of a source file: the title on line 1, timer B on
// line 2 and MML from line 3 on, read as DOS text.
Outcome compile(std::string_view source);

}  // namespace zqd
