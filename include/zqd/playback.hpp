// The playback model: what the preview assumes a song sounds like.
//
// The song file does not say how the player plays it, and the player is not
// ours. These are the preview's assumptions (docs/playback.md gives each with
// its reason): one tick per period of the FM chip's timer B; a tempo record
// sets timer B for every part from then on; note code k is MIDI key k + 11;
// a tie extends the note or rest before it; `[` ... `]n` plays its body n
// times in all, and a count of 0 plays it twice and then ends the part; `L`
// is the part's loop point; the volume byte is an attenuation of 0.75 dB a
// step. Every renderer, the language server and the playground read this one
// model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zqd/song.hpp"

namespace zqd {

struct PlaybackOptions {
  // how many more times each part plays its section after `L`
  int loops = 0;
  // what one render expands at the most: a nest of loops can make millions
  std::size_t max_events = 10'000'000;
  double max_seconds = 3600;
};

// A note as it sounds: its key, when and how long, ties included.
struct PlayedNote {
  std::size_t part;
  int key;              // MIDI key: o4 a is 69
  std::uint64_t start;  // ticks from the start of the song
  std::uint64_t length;
  std::uint8_t code;          // the note's code in the song file
  std::size_t record_offset;  // its record in the song file
};

// A control record on a part's timeline: voice, volume, pan, pitch bend,
// marker, value, switch. Their values are decoded (a volume level, a pan 0-3).
struct PlayedControl {
  std::size_t part;
  std::uint64_t tick;
  Event event;
  int value;               // decoded: a volume level, a pan of 0 to 3
  std::uint8_t parameter;  // the byte itself
  std::size_t record_offset;
};

struct TempoChange {
  std::uint64_t tick;
  int timer_b;  // 0 to 255
};

// A loop body as it was played, for shading.
struct LoopSpan {
  std::size_t part;
  std::uint64_t start, end;
  int count;  // as written; 0 is "for ever"
};

struct Timeline {
  std::vector<PlayedNote> notes;  // part by part, each part's in the order they start
  std::vector<PlayedControl> controls;
  std::vector<TempoChange> tempo;  // by tick; the first is the header's, at 0
  std::vector<LoopSpan> loops;
  std::array<std::uint64_t, part_count> part_end{};                   // where each part stops
  std::array<std::optional<std::uint64_t>, part_count> loop_point{};  // its `L`, first time
  std::uint64_t end = 0;                                              // the longest part
  std::uint64_t fade_from = 0;       // where a fade-out begins, with loops; else `end`
  bool capped = false;               // the cap cut the song short
  std::vector<std::string> notices;  // what the preview did that a user should know
};

Timeline play(const Song& song, const PlaybackOptions& options = {});

// Seconds per tick for a timer B value: the timer counts 1152 master clock
// periods a step at 3.9936 MHz (or 2304 at 7.9872 MHz), 288.4615... us.
constexpr double tick_seconds(int timer_b) {
  return 1152.0 / 3.9936e6 * (256 - timer_b);
}
// Where a tick falls in seconds, through the tempo changes.
double seconds_at(const Timeline& timeline, std::uint64_t tick);
// The MIDI key of a note code.
constexpr int midi_key(std::uint8_t code) {
  return code + 11;
}
// The volume byte's attenuation in dB: 6 (v15) is 4.5 dB.
constexpr double attenuation_db(int volume_byte) {
  return 0.75 * volume_byte;
}

}  // namespace zqd
