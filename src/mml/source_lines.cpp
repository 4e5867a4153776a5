#include "mml/source_lines.hpp"

#include "mml/interpreter.hpp"
#include "text/source_text.hpp"

namespace zqd::mml {

SourceLines::SourceLines(std::string_view raw) {
  text::LineReader reader(raw);
  std::string_view line;
  if (reader.next(line)) title_ = line;
  if (reader.next(line)) timer_b_line_ = line;
  std::string_view peeked;
  while (reader.peek(peeked)) {
    // a CR first hides what the line starts with until it is decoded
    if (!peeked.empty() && peeked[0] != '\r' && Interpreter::owner(peeked[0]) == Owner::comment) {
      reader.skip();
      continue;
    }
    reader.next(line);
    Owner owner = Interpreter::owner(line.empty() ? '\0' : line[0]);
    if (owner == Owner::comment) continue;
    std::vector<MmlLine>& into =
        owner == Owner::every_part ? every_part_ : own_[static_cast<std::size_t>(line[0] - 'A')];
    keep(into, reader.line_number(), line, reader.was_decoded());
  }
}

void SourceLines::keep(std::vector<MmlLine>& into, std::size_t number, std::string_view text,
                       bool decoded) {
  if (decoded) text = decoded_.emplace_back(text);
  into.push_back({number, text});
}

}  // namespace zqd::mml
