// The checks run in file order, so the fault reported is the first one a
// reader walking the file would meet: the header's size and fixed bytes, the
// title, then each part's stream against the header's offset for it, and
// last the voice table. Every offset is checked against the file's size
// before it is used, so no byte outside the file is ever read.
#include <algorithm>

#include "songfile/layout.hpp"
#include "text/format.hpp"
#include "zqd/song.hpp"
#include "zqd/vocabulary.hpp"

namespace zqd {

namespace {

using namespace songfile;  // the layout
using text::format;

// Why a parameter byte is none that the event's command writes.
std::string parameter_words(Event event, std::uint8_t parameter) {
  std::string_view command = command_spelling(event);
  int size = static_cast<int>(command.size());
  switch (event_info(event).parameter) {
    case Parameter::volume:
      return format("volume parameter %d is none that '%.*s' writes (6 to 36, even)", parameter,
                    size, command.data());
    case Parameter::pan:
      return format("pan parameter %d is none that '%.*s' writes (0, 64, 128 or 192)", parameter,
                    size, command.data());
    case Parameter::switch_value:
      return format("switch parameter %d is none that '%.*s' writes (0 or 1)", parameter, size,
                    command.data());
    case Parameter::bend:
      return format("pitch bend %d is more than the 99 that '%.*s' writes", parameter, size,
                    command.data());
    default:
      return format("parameter %d is none that '%.*s' writes", parameter, size, command.data());
  }
}

constexpr std::uint8_t line_feed = 0x0a;
constexpr std::uint8_t ctrl_z = 0x1a;

class SongReader {
 public:
  explicit SongReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  ReadResult read() {
    result_.ok = read_header() && read_title() && read_parts() && read_voice_table();
    return std::move(result_);
  }

 private:
  bool fail(std::size_t offset, std::string message) {
    result_.fault = {offset, std::move(message)};
    return false;
  }

  std::size_t offset_field(std::size_t field) const {
    return std::size_t{bytes_[field]} << 8 | bytes_[field + 1];
  }

  bool read_header() {
    if (bytes_.empty()) return fail(0, "the file is empty");
    if (bytes_.size() < smallest_song) {
      return fail(bytes_.size(), format("the file ends after %zu bytes, but a song file has at "
                                        "least %zu",
                                        bytes_.size(), smallest_song));
    }
    if (bytes_.size() > max_offset + 1) {
      return fail(max_offset + 1, format("the file goes on past the %zu bytes that a song "
                                         "file's header can describe",
                                         max_offset + 1));
    }
    if (bytes_[reserved_offset] != 0)
      return fail(reserved_offset,
                  format("the reserved byte is %d, not 0", bytes_[reserved_offset]));
    Song& song = result_.song;
    song.timer_b = bytes_[timer_b_offset];
    for (std::size_t part = 0; part < part_count; ++part)
      song.part_offsets[part] = offset_field(2 * part);
    song.voice_table = offset_field(voice_table_field);
    if (song.voice_table != bytes_.size() - 1) {
      return fail(voice_table_field,
                  format("the header puts the voice table at 0x%04zx, but the file's last "
                         "byte is at 0x%04zx",
                         song.voice_table, bytes_.size() - 1));
    }
    // every part needs room for its end-of-part record before the voice table
    for (std::size_t part = 0; part < part_count; ++part) {
      if (song.part_offsets[part] + record_size > song.voice_table) {
        return fail(2 * part, format("the header puts part %c at 0x%04zx, where no end-of-part "
                                     "record fits before the voice table at 0x%04zx",
                                     part_letter(part), song.part_offsets[part], song.voice_table));
      }
    }
    return true;
  }

  // The title runs from its fixed place up to its terminating 0, and holds
  // only bytes that a source's first line can.
  bool read_title() {
    std::size_t end = title_offset;
    while (end < bytes_.size() && bytes_[end] != 0) {
      if (bytes_[end] == line_feed || bytes_[end] == ctrl_z) {
        return fail(end, format("the title holds a %s, which no source's first line can",
                                bytes_[end] == line_feed ? "line feed" : "Ctrl-Z"));
      }
      ++end;
    }
    if (end + 1 != result_.song.part_offsets[0]) {
      return fail(0, format("the header puts part A at 0x%04zx, but the title's terminator is "
                            "at 0x%04zx",
                            result_.song.part_offsets[0], end));
    }
    result_.song.title.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(title_offset),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
  }

  // Each stream must begin where the one before it ended and stop at its
  // end-of-part record before the next one's offset.
  bool read_parts() {
    std::size_t expected = result_.song.part_offsets[0];
    for (std::size_t part = 0; part < part_count; ++part) {
      std::size_t start = result_.song.part_offsets[part];
      if (start != expected) {
        return fail(2 * part, format("the header puts part %c at 0x%04zx, but part %c ends at "
                                     "0x%04zx",
                                     part_letter(part), start, part_letter(part - 1), expected));
      }
      if (!read_part(part, expected)) return false;
    }
    if (expected != result_.song.voice_table) {
      return fail(voice_table_field, format("the header puts the voice table at 0x%04zx, but "
                                            "part J ends at 0x%04zx",
                                            result_.song.voice_table, expected));
    }
    return true;
  }

  // What is wrong with a record's second byte, or "" when a compile could
  // have written it.
  std::string parameter_fault(Event event, std::uint8_t parameter) const {
    const EventInfo& info = event_info(event);
    if (parameter_is_valid(info.parameter, parameter)) return "";
    if (info.parameter != Parameter::zero) return parameter_words(event, parameter);
    return format("the second byte of a%s record is %d, not 0",
                  event == Event::marker       ? " marker"
                  : event == Event::loop_start ? " loop start"
                                               : "n end-of-part",
                  parameter);
  }

  // Reads one stream from `at`; leaves `at` behind its end-of-part record.
  bool read_part(std::size_t part, std::size_t& at) {
    std::size_t next =
        part + 1 < part_count ? result_.song.part_offsets[part + 1] : result_.song.voice_table;
    std::size_t limit = std::min(std::max(next, at), result_.song.voice_table);
    for (; at + 1 < limit; at += 2) {
      std::uint8_t code = bytes_[at];
      std::uint8_t parameter = bytes_[at + 1];
      std::optional<Event> event = event_of_code(code);
      if (!event) return fail(at, format("event code %d is none that zqdc writes", code));
      if (std::string fault = parameter_fault(*event, parameter); !fault.empty())
        return fail(at + 1, std::move(fault));
      if (*event == Event::end_of_part) {
        at += 2;
        return true;
      }
      int value = decode_parameter(event_info(*event).parameter, parameter);
      result_.song.parts[part].push_back({at, code, parameter, *event, value});
    }
    return fail(at, format("part %c has no end-of-part record", part_letter(part)));
  }

  bool read_voice_table() {
    std::size_t at = result_.song.voice_table;
    if (bytes_[at] != 0) return fail(at, format("the voice table byte is %d, not 0", bytes_[at]));
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  ReadResult result_;
};

}  // namespace

ReadResult read_song(std::span<const std::uint8_t> bytes) {
  return SongReader(bytes).read();
}

}  // namespace zqd
