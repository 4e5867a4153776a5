#include "mml/source_lines.hpp"

#include <array>

#include "mml/interpreter.hpp"
#include "text/source_text.hpp"

namespace zqd::mml {

namespace {

// The owner of a line by its first byte, looked up once for every byte value.
std::array<Owner, 256> owner_table() {
  std::array<Owner, 256> table;
  for (std::size_t c = 0; c < table.size(); ++c)
    table[c] = Interpreter::owner(static_cast<char>(c));
  return table;
}

}  // namespace

SourceLines::SourceLines(std::string_view raw) {
  static const std::array<Owner, 256> owners = owner_table();
  auto owner = [](char first) { return owners[static_cast<unsigned char>(first)]; };
  text::LineReader reader(raw);
  std::string_view line;
  if (reader.next(line)) title_ = line;
  if (reader.next(line)) timer_b_line_ = line;
  std::string_view peeked;
  while (reader.peek(peeked)) {
    // a CR first hides what the line starts with until it is decoded
    if (!peeked.empty() && peeked[0] != '\r' && owner(peeked[0]) == Owner::comment) {
      reader.skip();
      continue;
    }
    reader.next(line);
    Owner kind = owner(line.empty() ? '\0' : line[0]);
    if (kind == Owner::comment) continue;
    std::vector<MmlLine>& into =
        kind == Owner::every_part ? every_part_ : own_[static_cast<std::size_t>(line[0] - 'A')];
    keep(into, reader.line_number(), line, reader.was_decoded());
  }
}

void SourceLines::keep(std::vector<MmlLine>& into, std::size_t number, std::string_view text,
                       bool decoded) {
  if (decoded) text = decoded_.emplace_back(text);
  into.push_back({number, text});
}

}  // namespace zqd::mml
