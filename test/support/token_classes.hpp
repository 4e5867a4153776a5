// The analysis's token classes as one letter a character, line by line, so
// that a test can set out what it expects as text:
//   t title   b timer B   P part letter   n note   L length   k command
//   # number  ; comment   . passed over   and a blank where there is no token
#pragma once

#include <string>
#include <vector>

#include "zqd/analysis.hpp"

namespace zqd::test {

inline char class_letter(TokenClass type) {
  switch (type) {
    case TokenClass::title: return 't';
    case TokenClass::timer_b: return 'b';
    case TokenClass::part_letter: return 'P';
    case TokenClass::note: return 'n';
    case TokenClass::length: return 'L';
    case TokenClass::command: return 'k';
    case TokenClass::number: return '#';
    case TokenClass::comment: return ';';
    case TokenClass::passed_over: return '.';
  }
  return '?';
}

// Line 1 is element 0; each line is as long as its last token reaches.
inline std::vector<std::string> class_lines(const Analysis& analysis) {
  std::vector<std::string> lines;
  for (const SourceToken& token : analysis.tokens) {
    if (lines.size() < token.line) lines.resize(token.line);
    std::string& line = lines[token.line - 1];
    if (line.size() < token.last_column) line.resize(token.last_column, ' ');
    for (std::size_t column = token.first_column; column <= token.last_column; ++column)
      line[column - 1] = class_letter(token.type);
  }
  return lines;
}

}  // namespace zqd::test
