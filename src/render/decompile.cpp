// The decompiler: a song file written back as MML that compiles to the same
// bytes.
#include <array>
#include <string_view>

#include "mml/spelling.hpp"
#include "zqd/decompile.hpp"
#include "zqd/vocabulary.hpp"

namespace zqd {

namespace {

bool has_length(const Record& record) {
  return event_info(record.event).parameter == Parameter::length;
}

// The length that most of the line's notes, rests and ties have, so that
// they can go without a suffix; -1 when there are none.
int line_default_length(const std::vector<Record>& records) {
  std::array<int, 256> counts{};
  int best = -1;
  for (const Record& record : records) {
    if (!has_length(record)) continue;
    int& count = counts[record.parameter];
    ++count;
    if (best < 0 || count > counts[best]) best = record.parameter;
  }
  return best;
}

// A length after a note, rest, tie or 'l'. The suffix forms are only ever
// followed by a blank, so no digit or dot after them can change their meaning.
std::string length_text(std::uint8_t ticks) {
  std::string_view suffix = mml::length_suffix(ticks);
  if (!suffix.empty()) return std::string(suffix);
  return "%" + std::to_string(ticks);
}

// 'l' with a lone 3 is the one form the language can be read two ways (32
// ticks, or no change), so 'l' gives 32 ticks as '%32'.
std::string default_length_text(std::uint8_t ticks) {
  std::string_view suffix = mml::length_suffix(ticks);
  if (suffix.empty() || suffix == "3") return "%" + std::to_string(ticks);
  return std::string(suffix);
}

class LineWriter {
 public:
  explicit LineWriter(char part) { line_ += part; }

  void write(const std::vector<Record>& records) {
    default_length_ = line_default_length(records);
    if (default_length_ >= 0)
      token("l" + default_length_text(static_cast<std::uint8_t>(default_length_)));
    for (const Record& record : records) write(record);
  }

  std::string take() { return std::move(line_) + "\n"; }

 private:
  void token(const std::string& text) { line_ += ' ' + text; }

  std::string length_of(std::uint8_t ticks) const {
    return ticks == default_length_ ? "" : length_text(ticks);
  }

  void write(const Record& record) {
    if (!has_length(record)) return token(mml::command_text(record));
    std::string text(command_spelling(record.event));
    if (record.event == Event::note) {
      mml::NoteName name = mml::note_name(record.code);
      if (name.octave != octave_) {
        octave_ = name.octave;
        token("o" + std::to_string(octave_));
      }
      text = name.name;
    }
    token(text + length_of(record.parameter));
  }

  std::string line_;
  int default_length_ = -1;
  int octave_ = -1;  // none set on this line yet
};

// A CR in the source is dropped and the byte after it kept, so a CR of the
// title is written twice.
std::string title_line(std::string_view title) {
  std::string line;
  for (char c : title) {
    if (c == '\r') line += '\r';
    line += c;
  }
  return line + "\n";
}

}  // namespace

std::string decompile(const Song& song) {
  std::string source = title_line(song.title);
  source += std::to_string(song.timer_b) + "\n";
  for (std::size_t part = 0; part < part_count; ++part) {
    if (song.parts[part].empty()) continue;
    LineWriter line(part_letter(part));
    line.write(song.parts[part]);
    source += line.take();
  }
  return source;
}

}  // namespace zqd
