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

}  // namespace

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
                    mml::describe_record(record).c_str());
      end = record.offset + 2;
    }
    out += format("  %04zx  fe 00  end of part\n", end);
  }
  return out;
}

}  // namespace zqd
