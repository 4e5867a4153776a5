// The playback model: each part's records walked in time, loops unrolled.
#include <algorithm>
#include <limits>

#include "text/format.hpp"
#include "zqd/playback.hpp"

namespace zqd {

namespace {

using text::format;

// What one render may still expand, shared by every part.
struct Budget {
  std::size_t events_left;
  std::uint64_t ticks;  // no part plays past this
  bool exhausted = false;
};

class PartPlayer {
 public:
  PartPlayer(const std::vector<Record>& records, std::size_t part, Timeline& out, Budget& budget)
      : records_(records), part_(part), out_(out), budget_(budget) {}

  // The whole part once, then its section after `L` `loops` more times.
  void play(int loops) {
    std::size_t marker = records_.size();
    for (std::size_t i = 0; i < records_.size(); ++i) {
      if (records_[i].event == Event::marker) {
        marker = i;
        break;
      }
    }
    bool ended = play_from(0);
    for (int again = 0; again < loops && !ended && marker < records_.size(); ++again)
      ended = play_from(marker + 1);
    out_.part_end[part_] = tick_;
  }

 private:
  struct OpenLoop {
    std::size_t body;  // the record after '['
    int played;
    std::uint64_t start;
  };

  // Plays from record `first` to the end; true when the part ended early.
  bool play_from(std::size_t first) {
    std::vector<OpenLoop> open;
    for (std::size_t i = first; i < records_.size(); ++i) {
      if (budget_.events_left == 0 || tick_ > budget_.ticks) {
        budget_.exhausted = true;
        return true;
      }
      --budget_.events_left;
      const Record& record = records_[i];
      if (record.event == Event::loop_start) {
        open.push_back({i + 1, 0, tick_});
      } else if (record.event == Event::loop_end) {
        if (open.empty()) continue;  // a ']' with no '[' is ignored
        OpenLoop& loop = open.back();
        int times = record.value == 0 ? 2 : record.value;
        if (++loop.played < times) {
          i = loop.body - 1;
          continue;
        }
        out_.loops.push_back({part_, loop.start, tick_, record.value});
        open.pop_back();
        if (record.value == 0) {
          out_.notices.push_back(
              format("part %c: ']0' repeats for ever; the preview plays its "
                     "body twice, then ends the part",
                     part_letter(part_)));
          return true;
        }
      } else {
        play(record);
      }
    }
    return false;
  }

  void play(const Record& record) {
    switch (record.event) {
      case Event::note:
        last_note_ = none;
        // a note of no length takes no time, and sounds only if a tie follows it
        silent_note_ = record.value == 0 ? &record : nullptr;
        if (record.value != 0) start_note(record, static_cast<std::uint64_t>(record.value));
        tick_ += static_cast<std::uint64_t>(record.value);
        return;
      case Event::rest:
        last_note_ = none;
        silent_note_ = nullptr;
        tick_ += static_cast<std::uint64_t>(record.value);
        return;
      case Event::tie:
        // the note or rest before it goes on
        if (silent_note_) {
          start_note(*silent_note_, static_cast<std::uint64_t>(record.value));
          silent_note_ = nullptr;
        } else if (last_note_ != none) {
          out_.notes[last_note_].length += static_cast<std::uint64_t>(record.value);
        }
        tick_ += static_cast<std::uint64_t>(record.value);
        return;
      case Event::tempo: out_.tempo.push_back({tick_, record.value}); return;
      case Event::marker:
        if (!out_.loop_point[part_]) out_.loop_point[part_] = tick_;
        [[fallthrough]];
      default:
        out_.controls.push_back(
            {part_, tick_, record.event, record.value, record.parameter, record.offset});
    }
  }

  void start_note(const Record& record, std::uint64_t length) {
    last_note_ = out_.notes.size();
    out_.notes.push_back({part_, midi_key(record.code), tick_, length, record.code, record.offset});
  }

  static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

  const std::vector<Record>& records_;
  std::size_t part_;
  Timeline& out_;
  Budget& budget_;
  std::uint64_t tick_ = 0;
  std::size_t last_note_ = none;
  const Record* silent_note_ = nullptr;  // a note of no length, which a tie may yet sound
};

// The fastest tick the song asks for bounds how many ticks an hour holds.
int fastest_timer_b(const Song& song) {
  int fastest = song.timer_b;
  for (const auto& records : song.parts)
    for (const Record& record : records)
      if (record.event == Event::tempo) fastest = std::max(fastest, record.value);
  return fastest;
}

}  // namespace

Timeline play(const Song& song, const PlaybackOptions& options) {
  Timeline timeline;
  timeline.tempo.push_back({0, song.timer_b});
  Budget budget{options.max_events, static_cast<std::uint64_t>(
                                        options.max_seconds / tick_seconds(fastest_timer_b(song)))};
  for (std::size_t part = 0; part < part_count; ++part)
    PartPlayer(song.parts[part], part, timeline, budget).play(options.loops);
  // one timer for every part: a tempo record applies from its tick on, in all
  std::stable_sort(timeline.tempo.begin() + 1, timeline.tempo.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  timeline.end = *std::max_element(timeline.part_end.begin(), timeline.part_end.end());
  timeline.fade_from = timeline.end;
  if (options.loops > 0 && std::any_of(timeline.loop_point.begin(), timeline.loop_point.end(),
                                       [](const auto& point) { return point.has_value(); })) {
    // two seconds of fade-out, in the ticks of the tempo at the end
    double tick = tick_seconds(timeline.tempo.back().timer_b);
    auto fade = static_cast<std::uint64_t>(2.0 / tick);
    timeline.fade_from = timeline.end > fade ? timeline.end - fade : 0;
  }
  if (budget.exhausted) {
    timeline.capped = true;
    timeline.notices.push_back(format(
        "the song expands beyond the preview's cap (%.0f minutes or %zu events); the preview "
        "stops there",
        options.max_seconds / 60, options.max_events));
  }
  return timeline;
}

double seconds_at(const Timeline& timeline, std::uint64_t tick) {
  double seconds = 0;
  for (std::size_t i = 0; i < timeline.tempo.size(); ++i) {
    std::uint64_t from = timeline.tempo[i].tick;
    if (from >= tick) break;
    std::uint64_t to =
        i + 1 < timeline.tempo.size() ? std::min(timeline.tempo[i + 1].tick, tick) : tick;
    seconds += static_cast<double>(to - from) * tick_seconds(timeline.tempo[i].timer_b);
  }
  return seconds;
}

}  // namespace zqd
