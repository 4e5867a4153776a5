#include "mml/decompile.hpp"

#include <array>
#include <string_view>

#include "songfile/song_listing.hpp"

namespace zqd::mml {

namespace {

using songfile::Record;

bool has_length(std::uint8_t code) {
  return (code >= 1 && code <= 97) || code == songfile::rest || code == songfile::tie;
}

// The length that most of the line's notes, rests and ties have, so that
// they can go without a suffix; -1 when there are none.
int line_default_length(const std::vector<Record>& records) {
  std::array<int, 256> counts{};
  int best = -1;
  for (const Record& record : records) {
    if (!has_length(record.code)) continue;
    int& count = counts[record.parameter];
    ++count;
    if (best < 0 || count > counts[best]) best = record.parameter;
  }
  return best;
}

// A length after a note, rest, tie or 'l'. The suffix forms are only ever
// followed by a blank, so no digit or dot after them can change their meaning.
std::string length_text(std::uint8_t ticks) {
  std::string_view suffix = songfile::length_suffix(ticks);
  if (!suffix.empty()) return std::string(suffix);
  return "%" + std::to_string(ticks);
}

class LineWriter {
 public:
  explicit LineWriter(char part) { line_ += part; }

  void write(const std::vector<Record>& records) {
    default_length_ = line_default_length(records);
    if (default_length_ >= 0) token("l" + length_text(static_cast<std::uint8_t>(default_length_)));
    for (const Record& record : records) write(record);
  }

  std::string take() { return std::move(line_) + "\n"; }

 private:
  void token(const std::string& text) { line_ += ' ' + text; }

  std::string length_of(std::uint8_t ticks) const {
    return ticks == default_length_ ? "" : length_text(ticks);
  }

  void note(std::uint8_t code, std::uint8_t ticks) {
    songfile::NoteName name = songfile::note_name(code);
    if (name.octave != octave_) {
      octave_ = name.octave;
      token("o" + std::to_string(octave_));
    }
    token(std::string(name.name) + length_of(ticks));
  }

  void write(const Record& record) {
    std::string p = std::to_string(record.parameter);
    switch (record.code) {
      case songfile::rest: return token("r" + length_of(record.parameter));
      case songfile::tie: return token("&" + length_of(record.parameter));
      case songfile::tempo: return token("t" + p);
      case songfile::voice: return token("@" + p);
      case songfile::volume: return token("v" + std::to_string((36 - record.parameter) / 2));
      case songfile::pan: return token("p" + std::to_string(record.parameter / 64));
      case songfile::pitch_bend: return token("!" + p);
      case songfile::pitch_bend_down: return token("!-" + p);
      case songfile::loop_start: return token("[");
      case songfile::loop_end: return token("]" + p);
      case songfile::marker: return token("L");
      case songfile::switch_star: return token("*" + p);
      case songfile::switch_v: return token("V" + p);
      case songfile::value_command: return token("#" + p);
      default: return note(record.code, record.parameter);
    }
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

std::string decompile(const songfile::Song& song) {
  std::string source = title_line(song.title);
  source += std::to_string(song.timer_b) + "\n";
  for (std::size_t part = 0; part < songfile::part_count; ++part) {
    if (song.parts[part].empty()) continue;
    LineWriter line(songfile::part_letter(part));
    line.write(song.parts[part]);
    source += line.take();
  }
  return source;
}

}  // namespace zqd::mml
