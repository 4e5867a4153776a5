// The MIDI writer. Each track's events are gathered with their ticks, put in
// order (a note's end before another's start at the same tick, controls
// before the notes they affect), and written with delta times.
#include "zqd/midi.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "mml/spelling.hpp"
#include "text/title_text.hpp"

namespace zqd {

namespace {

constexpr int velocity = 100;
constexpr int bend_range_cents = 200;  // set through RPN 0 at the start of each track

enum Order { note_off, control, note_on, end_of_track };

struct TrackEvent {
  std::uint64_t tick;
  Order order;
  std::vector<std::uint8_t> bytes;
};

class Track {
 public:
  explicit Track(int channel) : channel_(channel) {}

  void controller(std::uint64_t tick, int number, int value) {
    add(tick, control, {static_cast<std::uint8_t>(0xb0 | channel_), byte(number), byte(value)});
  }
  void program(std::uint64_t tick, int number) {
    add(tick, control, {static_cast<std::uint8_t>(0xc0 | channel_), byte(number)});
  }
  void bend(std::uint64_t tick, int cents) {
    int value = std::clamp(8192 + static_cast<int>(std::lround(cents * 8192.0 / bend_range_cents)),
                           0, 16383);
    add(tick, control,
        {static_cast<std::uint8_t>(0xe0 | channel_), byte(value & 0x7f), byte(value >> 7)});
  }
  void note(std::uint64_t start, std::uint64_t length, int key) {
    add(start, note_on, {static_cast<std::uint8_t>(0x90 | channel_), byte(key), byte(velocity)});
    add(start + length, note_off, {static_cast<std::uint8_t>(0x80 | channel_), byte(key), 0});
  }
  void meta(std::uint64_t tick, int type, const std::string& text) {
    std::vector<std::uint8_t> bytes = {0xff, byte(type)};
    append_number(bytes, text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    add(tick, control, std::move(bytes));
  }
  void tempo(std::uint64_t tick, int timer_b) {
    auto micros =
        static_cast<std::uint32_t>(std::lround(tick_seconds(timer_b) * ticks_per_beat * 1e6));
    add(tick, control,
        {0xff, 0x51, 3, byte(micros >> 16), byte(micros >> 8 & 0xff), byte(micros & 0xff)});
  }

  // The "MTrk" chunk, ended at `end` or after the last event.
  std::vector<std::uint8_t> chunk(std::uint64_t end) {
    std::stable_sort(events_.begin(), events_.end(), [](const TrackEvent& a, const TrackEvent& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    if (!events_.empty()) end = std::max(end, events_.back().tick);
    add(end, end_of_track, {0xff, 0x2f, 0});
    std::vector<std::uint8_t> body;
    std::uint64_t at = 0;
    for (const TrackEvent& event : events_) {
      append_number(body, event.tick - at);
      at = event.tick;
      body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    }
    std::vector<std::uint8_t> out = {'M', 'T', 'r', 'k'};
    append_u32(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

  static void append_u32(std::vector<std::uint8_t>& out, std::size_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(byte(value >> shift & 0xff));
  }

 private:
  static std::uint8_t byte(std::uint64_t value) { return static_cast<std::uint8_t>(value); }
  // a variable-length number, 7 bits a byte, the high bit on all but the last
  static void append_number(std::vector<std::uint8_t>& out, std::uint64_t value) {
    std::uint8_t groups[10];
    int count = 0;
    do {
      groups[count++] = static_cast<std::uint8_t>(value & 0x7f);
      value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
  }
  void add(std::uint64_t tick, Order order, std::vector<std::uint8_t> bytes) {
    events_.push_back({tick, order, std::move(bytes)});
  }

  int channel_;
  std::vector<TrackEvent> events_;
};

constexpr int cc_volume = 7, cc_pan = 10, cc_expression = 11;

// Pan: bit 7 is left, bit 6 right; neither is silent, for which expression goes to 0.
int midi_pan(int pan_byte) {
  bool left = pan_byte & 128, right = pan_byte & 64;
  return left && !right ? 0 : right && !left ? 127 : 64;
}

void write_part(Track& track, std::size_t part, const Timeline& timeline) {
  // a bend range of two semitones, then no RPN selected
  track.controller(0, 101, 0);
  track.controller(0, 100, 0);
  track.controller(0, 6, bend_range_cents / 100);
  track.controller(0, 38, 0);
  track.controller(0, 101, 127);
  track.controller(0, 100, 127);
  track.controller(0, cc_volume, midi_volume(6));  // as v15 until a 'v'
  track.controller(0, cc_pan, 64);
  track.controller(0, cc_expression, 127);
  bool silent = false;
  for (const PlayedControl& c : timeline.controls) {
    if (c.part != part) continue;
    switch (c.event) {
      case Event::volume: track.controller(c.tick, cc_volume, midi_volume(c.parameter)); break;
      case Event::pan:
        track.controller(c.tick, cc_pan, midi_pan(c.parameter));
        if (silent != (c.parameter == 0)) track.controller(c.tick, cc_expression, silent ? 127 : 0);
        silent = c.parameter == 0;
        break;
      case Event::voice: track.program(c.tick, c.value % 128); break;
      case Event::bend_up: track.bend(c.tick, c.value); break;
      case Event::bend_down: track.bend(c.tick, -c.value); break;
      case Event::marker: track.meta(c.tick, 0x06, "L"); break;
      default: {
        // '#', '*' and 'V' make no sound: a text event shows them in a sequencer
        Record record{c.record_offset, 0, c.parameter, c.event, c.value};
        track.meta(c.tick, 0x01, mml::command_text(record));
      }
    }
  }
  for (const PlayedNote& note : timeline.notes)
    if (note.part == part) track.note(note.start, note.length, note.key);
  if (timeline.fade_from < timeline.end && !silent) {
    // a short fade-out at the very end, in sixteen steps
    std::uint64_t span = timeline.end - timeline.fade_from;
    for (int step = 1; step <= 16; ++step)
      track.controller(timeline.fade_from + span * static_cast<std::uint64_t>(step) / 16,
                       cc_expression, 127 * (16 - step) / 16);
  }
}

}  // namespace

int midi_volume(int volume_byte) {
  return static_cast<int>(std::lround(127 * std::pow(10.0, -attenuation_db(volume_byte) / 40)));
}

std::vector<std::uint8_t> write_midi(const Song& song, const Timeline& timeline) {
  // format 1, the tempo track and one track per part, 24 ticks a quarter note
  std::vector<std::uint8_t> out = {'M', 'T',
                                   'h', 'd',
                                   0,   0,
                                   0,   6,
                                   0,   1,
                                   0,   static_cast<std::uint8_t>(1 + part_count),
                                   0,   ticks_per_beat};

  Track tempo(0);
  tempo.meta(0, 0x03, text::title_text(song.title));
  for (const TempoChange& change : timeline.tempo) tempo.tempo(change.tick, change.timer_b);
  std::vector<std::uint8_t> chunk = tempo.chunk(timeline.end);
  out.insert(out.end(), chunk.begin(), chunk.end());
  for (std::size_t part = 0; part < part_count; ++part) {
    Track track(midi_channel(part));
    track.meta(0, 0x03, std::string("part ") + part_letter(part));
    write_part(track, part, timeline);
    chunk = track.chunk(timeline.part_end[part]);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

}  // namespace zqd
