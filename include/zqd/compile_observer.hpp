// What a compile tells an observer of each command it compiles: the
// analysis for editors, the source map and the tests watch it through this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// A line of the source as the compile meets it: the title, timer B and the
// comment lines as the source is sorted out, before the first pass; a line
// that a pass compiles as the pass begins it (a line for every part in the
// first pass only), just before its commands.
struct ObservedLine {
  enum class Kind : std::uint8_t { title, timer_b, comment, compiled };
  std::size_t line;       // 1-based, as in Diagnostic
  std::string_view text;  // as the compiler reads it; only good during the call
  Kind kind;
};

// Told about each command as it compiles, in the order of the passes, and
// about the one an error stops; and, if it likes, about each line.
class CompileObserver {
 public:
  virtual ~CompileObserver() = default;
  virtual void command(const CompiledCommand& command) = 0;
  virtual void line(const ObservedLine&) {}
};

}  // namespace zqd
