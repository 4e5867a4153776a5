// What a compile tells an observer of each command it compiles: the
// analysis for editors, the source map and the tests watch it through this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zqd {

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

}  // namespace zqd
