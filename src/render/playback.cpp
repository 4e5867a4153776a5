// The playback model: every part's records walked together in time, loops
// unrolled, so that a tempo change is heard in every part from its tick on
// and a cap stops every part at one moment.
#include <algorithm>
#include <cmath>
#include <limits>

#include "text/format.hpp"
#include "zqd/playback.hpp"

namespace zqd {

namespace {

using text::format;

// One part's records, played one at a time as the song's time reaches them.
class PartPlayer {
 public:
  PartPlayer(const std::vector<Record>& records, std::size_t part, int loops, Timeline& out)
      : records_(records), part_(part), again_(loops), out_(out) {
    // the section after `L` starts behind it; with no `L`, there is none
    auto marker = std::find_if(records.begin(), records.end(),
                               [](const Record& r) { return r.event == Event::marker; });
    again_from_ = static_cast<std::size_t>(marker - records.begin()) + 1;
    done_ = records.empty();
  }

  bool done() const { return done_; }
  // When its next record plays.
  std::uint64_t tick() const { return tick_; }

  // Plays the next record: the whole part once, then its section after `L`
  // `loops` more times.
  void step() {
    const Record& record = records_[next_++];
    if (record.event == Event::loop_start) {
      open_.push_back({next_, 0, tick_});
    } else if (record.event == Event::loop_end) {
      end_loop(record);
    } else {
      play(record);
    }
    if (next_ == records_.size() && !done_) next_pass();
  }

 private:
  struct OpenLoop {
    std::size_t body;  // the record after '['
    int played;
    std::uint64_t start;
  };

  void end_loop(const Record& record) {
    if (open_.empty()) return;  // a ']' with no '[' is ignored
    OpenLoop& loop = open_.back();
    int times = record.value == 0 ? 2 : record.value;
    if (++loop.played < times) {
      next_ = loop.body;
      return;
    }
    out_.loops.push_back({part_, loop.start, tick_, record.value});
    open_.pop_back();
    if (record.value == 0) {
      out_.notices.push_back(format(
          "part %c: ']0' repeats for ever; the preview plays its body twice, then ends the part",
          part_letter(part_)));
      done_ = true;
    }
  }

  void next_pass() {
    open_.clear();
    if (again_ > 0 && again_from_ < records_.size()) {
      --again_;
      next_ = again_from_;
    } else {
      done_ = true;
    }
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
  int again_;  // passes still to play from the marker
  Timeline& out_;
  std::size_t again_from_;  // the record after `L`
  std::size_t next_ = 0;
  bool done_;
  std::vector<OpenLoop> open_;
  std::uint64_t tick_ = 0;
  std::size_t last_note_ = none;
  const Record* silent_note_ = nullptr;  // a note of no length, which a tie may yet sound
};

// The song's time in seconds as its ticks go by, through the tempo changes.
struct Clock {
  std::uint64_t tick = 0;
  double seconds = 0;
  int timer_b;

  double seconds_at(std::uint64_t later) const {
    return seconds + static_cast<double>(later - tick) * tick_seconds(timer_b);
  }
  // The tick at which the clock reaches `limit` seconds, at the tempo now.
  std::uint64_t tick_at(double limit) const {
    // the hour of a whole number of ticks is that many, not one fewer by rounding
    double ticks = (limit - seconds) / tick_seconds(timer_b);
    return tick + static_cast<std::uint64_t>(std::floor(ticks + 1e-9 * ticks));
  }
  void run_to(std::uint64_t later) {
    seconds = seconds_at(later);
    tick = later;
  }
};

// Stops every part at `cut`: what starts there or later goes, and what
// sounds across it ends there.
void cut_at(Timeline& timeline, std::uint64_t cut) {
  std::erase_if(timeline.notes, [&](const PlayedNote& note) { return note.start >= cut; });
  for (PlayedNote& note : timeline.notes) note.length = std::min(note.length, cut - note.start);
  std::erase_if(timeline.controls,
                [&](const PlayedControl& control) { return control.tick >= cut; });
  std::erase_if(timeline.tempo,
                [&](const TempoChange& change) { return change.tick >= cut && change.tick > 0; });
  std::erase_if(timeline.loops, [&](const LoopSpan& loop) { return loop.start >= cut; });
  for (LoopSpan& loop : timeline.loops) loop.end = std::min(loop.end, cut);
  for (auto& point : timeline.loop_point)
    if (point && *point >= cut) point.reset();
  for (std::uint64_t& end : timeline.part_end) end = std::min(end, cut);
}

// "bar 3, 1:02.5": where a cap stopped the song
std::string moment(std::uint64_t tick, double seconds) {
  auto tenths = static_cast<long long>(std::llround(seconds * 10));
  return format("bar %llu, %lld:%02lld.%lld",
                static_cast<unsigned long long>(tick / ticks_per_bar + 1), tenths / 600,
                tenths / 10 % 60, tenths % 10);
}

}  // namespace

Timeline play(const Song& song, const PlaybackOptions& options) {
  Timeline timeline;
  timeline.tempo.push_back({0, song.timer_b});
  std::vector<PartPlayer> players;
  for (std::size_t part = 0; part < part_count; ++part)
    players.emplace_back(song.parts[part], part, options.loops, timeline);
  Clock clock{0, 0, song.timer_b};
  std::size_t events = 0;
  std::optional<std::uint64_t> cut;
  for (;;) {
    // the part whose next record comes first; at one tick, part A before B
    PartPlayer* next = nullptr;
    for (PartPlayer& player : players)
      if (!player.done() && (!next || player.tick() < next->tick())) next = &player;
    if (!next) break;
    if (clock.seconds_at(next->tick()) > options.max_seconds) {
      cut = clock.tick_at(options.max_seconds);
      break;
    }
    if (events == options.max_events) {
      cut = next->tick();
      break;
    }
    clock.run_to(next->tick());
    ++events;
    std::size_t tempo_changes = timeline.tempo.size();
    next->step();
    if (timeline.tempo.size() != tempo_changes) clock.timer_b = timeline.tempo.back().timer_b;
  }
  for (std::size_t part = 0; part < part_count; ++part)
    timeline.part_end[part] = players[part].tick();
  timeline.end = *std::max_element(timeline.part_end.begin(), timeline.part_end.end());
  // a last note may still sound past the cap
  if (!cut && clock.seconds_at(std::max(timeline.end, clock.tick)) > options.max_seconds)
    cut = clock.tick_at(options.max_seconds);
  if (cut) {
    cut_at(timeline, *cut);
    timeline.end = *std::max_element(timeline.part_end.begin(), timeline.part_end.end());
    timeline.capped = true;
    timeline.notices.push_back(
        format("the song plays beyond the preview's cap (%.0f minutes or %zu events); the preview "
               "stops every part at %s",
               options.max_seconds / 60, options.max_events,
               moment(*cut, seconds_at(timeline, *cut)).c_str()));
  }
  // each part's notes, controls and loops together, in the order they start
  auto by_part = [](const auto& a, const auto& b) { return a.part < b.part; };
  std::stable_sort(timeline.notes.begin(), timeline.notes.end(), by_part);
  std::stable_sort(timeline.controls.begin(), timeline.controls.end(), by_part);
  std::stable_sort(timeline.loops.begin(), timeline.loops.end(), by_part);
  timeline.fade_from = timeline.end;
  if (options.loops > 0 && std::any_of(timeline.loop_point.begin(), timeline.loop_point.end(),
                                       [](const auto& point) { return point.has_value(); })) {
    // two seconds of fade-out, in the ticks of the tempo at the end
    double tick = tick_seconds(timeline.tempo.back().timer_b);
    auto fade = static_cast<std::uint64_t>(2.0 / tick);
    timeline.fade_from = timeline.end > fade ? timeline.end - fade : 0;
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
