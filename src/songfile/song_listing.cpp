/*
 * Prints a song that is already decoded, so it checks nothing and reports no faults. A summary of
 * the header with the record count of each part comes first, then the records part by part, each
 * worded by describe_record. End-of-part records are not among a song's stored records, so their
 * lines are made here from where the last record stopped.
 */
#include "songfile/song_listing.hpp"

#include <array>

#include "songfile/format.hpp"

namespace zqd::songfile {

namespace {

// The title between quotes, with C escapes for the bytes that are no
// printable ASCII, so that the listing stays plain text.
std::string quoted(std::string_view title) {
  std::string out = "\"";
  for (char c : title) {
    // Where char is signed, a byte such as 0xe9 would be widened to a negative int and print as
    // \xffffffe9.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7f) {
      out += format("\\x%02x", byte);
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string ticks(std::uint8_t length) {
  std::string_view suffix = length_suffix(length);
  // A length without a suffix shows only its count: 7 gives "7 ticks", while 24 gives "24 ticks
  // (4)".
  if (suffix.empty()) return format("%d ticks", length);
  return format("%d ticks (%.*s)", length, static_cast<int>(suffix.size()), suffix.data());
}

// Padding the word to ten columns, the width of "loop start", lines up the meanings.
std::string event(const char* word, const std::string& meaning) {
  return format("%-10s %s", word, meaning.c_str());
}

}  // namespace

NoteName note_name(std::uint8_t code) {
  static constexpr std::array<std::string_view, 12> names = {"c",  "c+", "d",  "d+", "e",  "f",
                                                             "f+", "g",  "g+", "a",  "a+", "b"};
  // The general rule below would make this octave 8, "c".
  if (code == 97) return {7, "b+"};
  // Codes start at 1, so 0 must not come in: it would index the names at -1. For 60, 59 / 12 is
  // octave 4 and 59 % 12 is 11, "b".
  return {(code - 1) / 12, names[(code - 1) % 12]};
}

std::string describe_record(std::uint8_t code, std::uint8_t parameter) {
  if (code >= 1 && code <= 97) {
    NoteName note = note_name(code);
    return event("note", format("o%d %-2.*s %s", note.octave, static_cast<int>(note.name.size()),
                                note.name.data(), ticks(parameter).c_str()));
  }
  switch (code) {
    case rest: return event("rest", ticks(parameter));
    case tie: return event("tie", ticks(parameter));
    case tempo: return event("tempo", format("t%d", parameter));
    case voice: return event("voice", format("@%d", parameter));
    // Undoes the inverted, doubled storage: 36 is v0 and 6 is v15.
    case volume: return event("volume", format("v%d", (36 - parameter) / 2));
    case pan: return event("pan", format("p%d", parameter / 64));
    case pitch_bend: return event("bend up", format("!%d", parameter));
    case pitch_bend_down: return event("bend down", format("!-%d", parameter));
    case loop_start: return event("loop start", "[");
    case loop_end: return event("loop end", format("]%d", parameter));
    case marker: return event("marker", "L");
    case switch_star: return event("switch", format("*%d", parameter));
    case switch_v: return event("switch", format("V%d", parameter));
    case value_command: return event("value", format("#%d", parameter));
    case end_of_part: return "end of part";
    default: return format("event code %d", code);
  }
}

std::string list_song(const Song& song) {
  // The title is joined on rather than formatted, because format cuts its result at 199
  // characters.
  std::string out = "title   " + quoted(song.title) + "\n";
  out += format("timer B %d\n", song.timer_b);
  for (std::size_t part = 0; part < part_count; ++part) {
    std::size_t records = song.parts[part].size();
    out += format("part %c  0x%04zx, %zu record%s\n", part_letter(part), song.part_offsets[part],
                  records, records == 1 ? "" : "s");
  }
  out += format("voices  0x%04zx\n", song.voice_table);
  for (std::size_t part = 0; part < part_count; ++part) {
    out += format("\npart %c\n", part_letter(part));
    // Starting from the part's offset puts the end line in the right place for a part that has no
    // records.
    std::size_t end = song.part_offsets[part];
    for (const Record& record : song.parts[part]) {
      out += format("  %04zx  %02x %02x  %s\n", record.offset, record.code, record.parameter,
                    describe_record(record.code, record.parameter).c_str());
      end = record.offset + 2;
    }
    out += format("  %04zx  fe 00  end of part\n", end);
  }
  return out;
}

}  // namespace zqd::songfile
