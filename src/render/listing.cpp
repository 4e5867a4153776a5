// The listing: a readable, diffable account of a song file, one line per
// record, in the words of the MML that makes each one.
#include "zqd/listing.hpp"

#include "mml/spelling.hpp"
#include "text/format.hpp"

namespace zqd {

namespace {

using text::format;

// The title between quotes, with C escapes for the bytes that are no
// printable ASCII, so that the listing stays plain text.
std::string quoted(std::string_view title) {
  std::string out = "\"";
  for (char c : title) {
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
  std::string_view suffix = mml::length_suffix(length);
  if (suffix.empty()) return format("%d ticks", length);
  return format("%d ticks (%.*s)", length, static_cast<int>(suffix.size()), suffix.data());
}

}  // namespace

std::string describe_record(const Record& record) {
  std::string meaning;
  switch (event_info(record.event).parameter) {
    case Parameter::length:
      if (record.event == Event::note) {
        mml::NoteName note = mml::note_name(record.code);
        meaning = format("o%d %-2.*s ", note.octave, static_cast<int>(note.name.size()),
                         note.name.data());
      }
      meaning += ticks(record.parameter);
      break;
    default: meaning = mml::command_text(record);
  }
  return format("%-10.*s %s", static_cast<int>(event_info(record.event).name.size()),
                event_info(record.event).name.data(), meaning.c_str());
}

std::string list_song(const Song& song) {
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
    std::size_t end = song.part_offsets[part];
    for (const Record& record : song.parts[part]) {
      out += format("  %04zx  %02x %02x  %s\n", record.offset, record.code, record.parameter,
                    describe_record(record).c_str());
      end = record.offset + 2;
    }
    out += format("  %04zx  fe 00  end of part\n", end);
  }
  return out;
}

}  // namespace zqd
