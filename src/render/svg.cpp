// The piano roll: plain SVG, no script, readable in any browser or editor.
#include "zqd/svg.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "mml/spelling.hpp"
#include "text/format.hpp"
#include "text/title_text.hpp"

namespace zqd {

namespace {

using text::format;

constexpr double pixels_per_tick = 0.5;
constexpr int key_height = 6;
constexpr int left = 44, top = 34, right = 16, legend_height = 28;
constexpr int legend_step = 64;
// the most notes a roll draws: a few hundred bytes each keep it near 100 MB
constexpr std::size_t most_notes = 250'000;
// the roll's formats take C strings
const char* colour(std::size_t part) {
  return part_colours[part].data();
}

// Text for the page: markup escaped, and the characters XML has no place for
// (most control characters, U+FFFE and U+FFFF) shown as '?'. A CR goes too:
// a reader would take it for a line end.
std::string escaped(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    char c = utf8[at];
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (utf8.substr(at, 3) == "\xef\xbf\xbe" || utf8.substr(at, 3) == "\xef\xbf\xbf") {
          out += '?';
          at += 2;
        } else {
          out += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c;
        }
    }
  }
  return out;
}

// How many bars, the last perhaps in part, reach to a tick.
std::uint64_t bars_to(std::uint64_t tick) {
  return (tick + ticks_per_bar - 1) / ticks_per_bar;
}

bool is_black_key(int key) {
  int pitch = key % 12;
  return pitch == 1 || pitch == 3 || pitch == 6 || pitch == 8 || pitch == 10;
}

class Roll {
 public:
  Roll(const Song& song, const Timeline& timeline, const SourceMap* sources)
      : song_(song), timeline_(timeline), sources_(sources) {
    lowest_ = 60;
    highest_ = 72;
    if (!timeline.notes.empty()) {
      auto [low, high] = std::minmax_element(
          timeline.notes.begin(), timeline.notes.end(),
          [](const PlayedNote& a, const PlayedNote& b) { return a.key < b.key; });
      lowest_ = low->key - 2;
      highest_ = high->key + 2;
    }
    for (const PlayedNote& note : timeline.notes) {
      auto& [low, high] = part_keys_[note.part];
      low = std::min(low, note.key);
      high = std::max(high, note.key);
    }
    int parts_used =
        static_cast<int>(std::count_if(part_keys_.begin(), part_keys_.end(),
                                       [](const auto& keys) { return keys.first <= keys.second; }));
    stop_ = timeline.end;
    if (timeline.notes.size() > most_notes) {
      // the roll stops where the note after the last it draws begins
      std::vector<std::uint64_t> starts;
      starts.reserve(timeline.notes.size());
      for (const PlayedNote& note : timeline.notes) starts.push_back(note.start);
      std::nth_element(starts.begin(), starts.begin() + most_notes, starts.end());
      stop_ = starts[most_notes];
    }
    bars_ = static_cast<int>(bars_to(stop_));
    double legend = left + parts_used * legend_step + right;
    roll_width_ = std::max(bars_ * ticks_per_bar * pixels_per_tick, 420.0 - left - right);
    width_ = std::max(left + roll_width_ + right, legend);
    height_ = top + (highest_ - lowest_ + 1) * key_height + legend_height + 8;
  }

  std::string svg() {
    out_ = format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%d\" "
        "viewBox=\"0 0 %.0f %d\" font-family=\"sans-serif\" font-size=\"10\">\n",
        width_, height_, width_, height_);
    out_ += "<title>" + escaped(text::title_text(song_.title)) + "</title>\n";
    out_ += format("<rect width=\"%.0f\" height=\"%d\" fill=\"#ffffff\"/>\n", width_, height_);
    keys();
    bars();
    loops();
    markers();
    notes();
    legend();
    if (stop_ < timeline_.end) stopped();
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  double x(std::uint64_t tick) const { return left + static_cast<double>(tick) * pixels_per_tick; }
  int y(int key) const { return top + (highest_ - key) * key_height; }
  int roll_bottom() const { return y(lowest_) + key_height; }

  // black keys shaded, and a C labelled at each octave
  void keys() {
    for (int key = lowest_; key <= highest_; ++key) {
      if (is_black_key(key))
        out_ += format("<rect x=\"%d\" y=\"%d\" width=\"%.0f\" height=\"%d\" fill=\"#f0f0f0\"/>\n",
                       left, y(key), roll_width_, key_height);
      if (key % 12 == 0)
        out_ += format("<text x=\"%d\" y=\"%d\" text-anchor=\"end\" fill=\"#666\">o%d c</text>\n",
                       left - 4, y(key) + key_height, key / 12 - 1);
    }
  }

  void bars() {
    // a number every bar, or every fourth when the song is long
    int every = bars_ > 64 ? 4 : 1;
    for (int bar = 0; bar <= bars_; ++bar) {
      double at = x(static_cast<std::uint64_t>(bar) * ticks_per_bar);
      out_ += format("<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#d0d0d0\"/>\n", at,
                     top, at, roll_bottom());
      if (bar < bars_ && bar % every == 0)
        out_ +=
            format("<text x=\"%.1f\" y=\"%d\" fill=\"#666\">%d</text>\n", at + 2, top - 4, bar + 1);
    }
  }

  // a loop body shaded over the keys its part plays, so that parts' loops
  // that overlap in time stay apart
  void loops() {
    for (const LoopSpan& loop : timeline_.loops) {
      if (loop.start >= stop_) continue;
      auto [low, high] = part_keys_[loop.part];
      if (low > high) low = high = (lowest_ + highest_) / 2;
      out_ += format(
          "<rect class=\"loop\" x=\"%.1f\" y=\"%d\" width=\"%.1f\" height=\"%d\" fill=\"%s\" "
          "fill-opacity=\"0.12\"><title>part %c: loop played %s</title></rect>\n",
          x(loop.start), y(high + 1),
          static_cast<double>(std::min(loop.end, stop_) - loop.start) * pixels_per_tick,
          (high - low + 3) * key_height, colour(loop.part), part_letter(loop.part),
          loop.count == 0 ? "twice (]0 repeats for ever)"
                          : format("%d time%s", loop.count, loop.count == 1 ? "" : "s").c_str());
    }
  }

  void markers() {
    for (std::size_t part = 0; part < part_count; ++part) {
      if (!timeline_.loop_point[part] || *timeline_.loop_point[part] > stop_) continue;
      double at = x(*timeline_.loop_point[part]);
      out_ += format(
          "<line class=\"marker\" x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"%s\" "
          "stroke-dasharray=\"3 2\"/>\n<text x=\"%.1f\" y=\"%d\" fill=\"%s\">L</text>\n",
          at, top - 2, at, roll_bottom(), colour(part), at + 2, top + 9, colour(part));
    }
    // tempo changes along the top, the header's at the start
    for (const TempoChange& change : timeline_.tempo) {
      if (change.tick > stop_) continue;
      double at = x(change.tick);
      double bpm = 60.0 / (tick_seconds(change.timer_b) * ticks_per_beat);
      out_ += format(
          "<text class=\"tempo\" x=\"%.1f\" y=\"12\" fill=\"#333\">t%d<title>timer B %d: %.1f "
          "beats a minute</title></text>\n",
          at + 1, change.timer_b, change.timer_b, bpm);
    }
  }

  void notes() {
    for (const PlayedNote& note : timeline_.notes) {
      if (note.start >= stop_) continue;
      std::uint64_t length = std::min(note.length, stop_ - note.start);
      mml::NoteName name = mml::note_name(note.code);
      std::string where, source;
      if (sources_) {
        if (auto span = sources_->at(note.record_offset)) {
          where = format(", line %zu", span->line);
          // for a page to find the note's source
          source = format(" data-line=\"%zu\" data-first=\"%zu\" data-last=\"%zu\"", span->line,
                          span->first_column, span->last_column);
        }
      }
      out_ += format(
          "<rect class=\"note\" data-part=\"%c\" data-key=\"%d\" data-start=\"%llu\" "
          "data-length=\"%llu\"%s x=\"%.1f\" y=\"%d\" width=\"%.1f\" height=\"%d\" fill=\"%s\">"
          "<title>part %c, o%d %.*s, start tick %llu, %llu ticks%s</title></rect>\n",
          part_letter(note.part), note.key, static_cast<unsigned long long>(note.start),
          static_cast<unsigned long long>(length), source.c_str(), x(note.start), y(note.key),
          std::max(static_cast<double>(length) * pixels_per_tick - 0.5, 1.0), key_height - 1,
          colour(note.part), part_letter(note.part), name.octave,
          static_cast<int>(name.name.size()), name.name.data(),
          static_cast<unsigned long long>(note.start), static_cast<unsigned long long>(length),
          where.c_str());
    }
  }

  // what the picture leaves out, said on it
  void stopped() {
    out_ += format(
        "<text class=\"stopped\" x=\"%.1f\" y=\"%d\" fill=\"#b00\">the roll stops at bar %llu, "
        "after %zu notes: the song goes on to bar %llu</text>\n",
        x(0) + 2, roll_bottom() + legend_height + 4,
        static_cast<unsigned long long>(stop_ / ticks_per_bar + 1), most_notes,
        static_cast<unsigned long long>(bars_to(timeline_.end)));
  }

  void legend() {
    int at = left;
    int line = roll_bottom() + 18;
    for (std::size_t part = 0; part < part_count; ++part) {
      if (part_keys_[part].first > part_keys_[part].second) continue;
      out_ += format(
          "<rect x=\"%d\" y=\"%d\" width=\"10\" height=\"10\" fill=\"%s\"/>"
          "<text x=\"%d\" y=\"%d\">part %c</text>\n",
          at, line - 9, colour(part), at + 14, line, part_letter(part));
      at += legend_step;
    }
  }

  const Song& song_;
  const Timeline& timeline_;
  const SourceMap* sources_;
  // each part's lowest and highest key; lowest above highest for a part with no notes
  std::array<std::pair<int, int>, part_count> part_keys_ = [] {
    std::array<std::pair<int, int>, part_count> keys;
    keys.fill({128, -1});
    return keys;
  }();
  int lowest_, highest_, bars_;
  std::uint64_t stop_;  // where the roll stops: the song's end, or the notes' bound
  double roll_width_;
  double width_;
  int height_;
  std::string out_;
};

}  // namespace

std::string write_svg(const Song& song, const Timeline& timeline, const SourceMap* sources) {
  return Roll(song, timeline, sources).svg();
}

}  // namespace zqd
