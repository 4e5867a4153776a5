#include "mml/source_lines.hpp"

#include <array>

#include "mml/interpreter.hpp"
#include "text/source_text.hpp"

namespace zqd::mml {

namespace {

struct FirstByteTables {
  std::array<Owner, 256> owner;
  // the first bytes of comment lines that need no decoding to be told apart
  std::array<bool, 256> comment;
};

FirstByteTables first_byte_tables() {
  FirstByteTables tables;
  for (std::size_t c = 0; c < 256; ++c) {
    tables.owner[c] = Interpreter::owner(static_cast<char>(c));
    // a CR first hides what the line starts with until it is decoded
    tables.comment[c] = tables.owner[c] == Owner::comment && c != '\r' && c != '\x1a';
  }
  return tables;
}

}  // namespace

SourceLines::SourceLines(std::string_view raw) {
  static const FirstByteTables tables = first_byte_tables();
  text::LineReader reader(raw);
  std::string_view line;
  if (reader.next(line)) title_ = line;
  if (reader.next(line)) timer_b_line_ = line;
  for (;;) {
    reader.skip_lines_starting_with(tables.comment);
    if (!reader.next(line)) break;
    Owner owner = tables.owner[static_cast<unsigned char>(line.empty() ? '\0' : line[0])];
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
