// The compiler's core: a source held in memory in, a song file's bytes out.
// No file or console I/O: the programs around it do that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zqd/compile_observer.hpp"
#include "zqd/diagnostic.hpp"
#include "zqd/ground.hpp"
#include "zqd/warnings.hpp"

namespace zqd {

struct Outcome {
  bool ok = false;
  std::vector<std::uint8_t> song;  // the whole song file; empty unless ok
  std::string console;             // the lines the compiler prints on standard output
  std::vector<Diagnostic> diagnostics;
  // How many ticks each part plays, loops unrolled as the preview plays them
  // (zqd::play, uncapped), counted as it compiles; given with part-length.
  std::optional<std::array<std::uint64_t, part_count>> part_ticks;
};

struct CompileOptions {
  CompileObserver* observer = nullptr;
  // The warnings to give; those beyond switch-digit cost the compile work.
  WarningSet warnings = WarningSet::defaults();
  // Of each code, the diagnostics kept, the first by position; one more at
  // the first one left out says how many more there are.
  std::size_t most_of_each_code = 100;
};

// Compiles the raw bytes of a source file: the title on line 1, timer B on
// line 2 and MML from line 3 on, read as DOS text. Without an observer or
// warnings the compile does no work for them. Warnings never change a byte
// of the song file. The diagnostics come by line, then first column.
Outcome compile(std::string_view source, const CompileOptions& options);
inline Outcome compile(std::string_view source, CompileObserver* observer = nullptr) {
  return compile(source, CompileOptions{.observer = observer});
}

}  // namespace zqd
