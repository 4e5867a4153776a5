// What an editor shows of a source: its diagnostics (the -Wall warnings
// too), the class of every character (for highlighting), and what each
// command compiles to (for hover). The language server and the playground
// both read this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "zqd/compile.hpp"

namespace zqd {

enum class TokenClass {
  title,        // line 1
  timer_b,      // line 2
  part_letter,  // a part letter in column 1
  note,         // a note letter, its accidental, 'r' and '&'
  length,       // a length suffix, '%' and its digits
  command,      // any other command character
  number,       // a command's number
  comment,      // a comment line
  passed_over,  // a character that no command took and that does nothing
};

// One run of characters of a class, on one line (columns as in Diagnostic).
struct SourceToken {
  std::size_t line;
  std::size_t first_column;
  std::size_t last_column;
  TokenClass type;
};

struct Analysis {
  Outcome outcome;                        // compiled with the warnings
  std::vector<SourceToken> tokens;        // by line, then column
  std::vector<CompiledCommand> commands;  // every command of every pass
};

Analysis analyse(std::string_view source);

// What the command at a place compiles to, in each part that compiles it,
// as Markdown; empty where there is no command.
std::string hover_text(const Analysis& analysis, std::size_t line, std::size_t column);

}  // namespace zqd
