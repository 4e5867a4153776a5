// The compiler's core: a source held in memory in, a song file's bytes out.
// No file or console I/O: the programs around it do that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zqd/diagnostic.hpp"
#include "zqd/warnings.hpp"

namespace zqd {

struct Outcome {
  bool ok = false;
  std::vector<std::uint8_t> song;  // the whole song file; empty unless ok
  std::string console;             // the lines the compiler prints on standard output
  std::vector<Diagnostic> diagnostics;
};

// One command as a pass compiled it. A line for every part is compiled in
// every pass, so its commands are seen once per part.
struct CompiledCommand {
  std::size_t part;  // 0 is A
  bool every_part;   // its line goes into every part
  std::size_t line;  // 1-based, as in Diagnostic
  std::size_t first_column;
  std::size_t last_column;  // the last character the command took
  char command;             // the command character: 'c', 't', '['
  bool stopped;             // an error stopped the compile here: it read this far, wrote nothing
  bool wrote_record;
  std::size_t record_offset;  // where the record went in the song file
  std::uint8_t code;
  std::uint8_t parameter;
  // what is in effect once the command has compiled
  int octave;
  int default_length;  // ticks
};

// Told about each command as it compiles, in the order of the passes, and
// about the one an error stops.
class CompileObserver {
 public:
  virtual ~CompileObserver() = default;
  virtual void command(const CompiledCommand& command) = 0;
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
