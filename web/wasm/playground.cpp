// The playground's way into the core library, compiled to WebAssembly: the
// page passes a source and gets back JSON (the analysis, the notes, the
// piano roll) or bytes (the song file, MIDI, WAV, samples to play). Nothing
// of the compiler is written again in JavaScript.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zqd/analysis.hpp"
#include "zqd/midi.hpp"
#include "zqd/playback.hpp"
#include "zqd/song.hpp"
#include "zqd/source_map.hpp"
#include "zqd/svg.hpp"
#include "zqd/synth.hpp"
#include "zqd/wav.hpp"

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

const char* const classes[] = {"title",   "timer_b", "part_letter", "note",       "length",
                               "command", "number",  "comment",     "passed_over"};

std::string diagnostics_json(const zqd::Outcome& outcome) {
  std::string out = "[";
  for (const zqd::Diagnostic& d : outcome.diagnostics) {
    if (out.size() > 1) out += ',';
    out += zqd::diagnostic_json(d);
  }
  return out + "]";
}

std::string tokens_json(const zqd::Analysis& analysis) {
  std::string out = "[";
  for (const zqd::SourceToken& t : analysis.tokens) {
    if (out.size() > 1) out += ',';
    out += "[" + std::to_string(t.line) + "," + std::to_string(t.first_column) + "," +
           std::to_string(t.last_column) + ",\"" + classes[static_cast<int>(t.type)] + "\"]";
  }
  return out + "]";
}

// Each note as [part, key, start, end (seconds), line, first, last column].
std::string notes_json(const zqd::Timeline& timeline, const zqd::SourceMap& sources) {
  std::string out = "[";
  for (const zqd::PlayedNote& note : timeline.notes) {
    if (out.size() > 1) out += ',';
    auto span = sources.at(note.record_offset);
    out += "[" + std::to_string(note.part) + "," + std::to_string(note.key) + "," +
           number(zqd::seconds_at(timeline, note.start)) + "," +
           number(zqd::seconds_at(timeline, note.start + note.length)) + "," +
           std::to_string(span ? span->line : 0) + "," +
           std::to_string(span ? span->first_column : 0) + "," +
           std::to_string(span ? span->last_column : 0) + "]";
  }
  return out + "]";
}

// The start of each bar in seconds, through the tempo changes.
std::string bars_json(const zqd::Timeline& timeline) {
  std::string out = "[";
  for (std::uint64_t tick = 0; tick <= timeline.end; tick += zqd::ticks_per_bar) {
    if (out.size() > 1) out += ',';
    out += number(zqd::seconds_at(timeline, tick));
  }
  return out + "]";
}

// The song the last analysis compiled, with the source of each record, and
// how it played; Play and the downloads render from it.
struct Analysed {
  bool playable = false;
  std::vector<std::uint8_t> song_file;
  zqd::SourceMap sources;
  zqd::Song song;
  zqd::Timeline timeline;  // played once through, as the roll shows it
  std::optional<zqd::Timeline> looped;
  int looped_times = 0;
};
Analysed last;

const zqd::Timeline& timeline_looped(int loops) {
  if (loops == 0) return last.timeline;
  if (!last.looped || last.looped_times != loops) {
    last.looped = zqd::play(last.song, {.loops = loops});
    last.looped_times = loops;
  }
  return *last.looped;
}

std::string result;
std::vector<std::uint8_t> bytes;

}  // namespace

extern "C" {

// The analysis as JSON: diagnostics (errors and every warning), tokens, the
// notes with their times and sources, the bars' times, the piano roll. It
// keeps the song for what follows.
EMSCRIPTEN_KEEPALIVE const char* zqd_analyse(const char* source, int size) {
  std::string_view text(source, static_cast<std::size_t>(size));
  zqd::Analysis analysis = zqd::analyse(text);
  last.playable = false;
  last.looped.reset();
  last.sources = {};
  if (analysis.outcome.ok) {
    for (const zqd::CompiledCommand& command : analysis.commands) last.sources.command(command);
    zqd::ReadResult read = zqd::read_song(analysis.outcome.song);
    if (read.ok) {
      last.song_file = std::move(analysis.outcome.song);
      last.song = std::move(read.song);
      last.timeline = zqd::play(last.song);
      last.playable = true;
    }
  }
  result = "{\"ok\":" + std::string(analysis.outcome.ok ? "true" : "false") +
           ",\"diagnostics\":" + diagnostics_json(analysis.outcome) +
           ",\"tokens\":" + tokens_json(analysis);
  if (last.playable) {
    result +=
        ",\"notes\":" + notes_json(last.timeline, last.sources) +
        ",\"bars\":" + bars_json(last.timeline) +
        ",\"seconds\":" + number(zqd::seconds_at(last.timeline, last.timeline.end)) +
        ",\"svg\":" + zqd::json_string(zqd::write_svg(last.song, last.timeline, &last.sources));
  } else {
    result += ",\"notes\":[],\"bars\":[],\"seconds\":0,\"svg\":\"\"";
  }
  result += "}";
  return result.c_str();
}

// Renders the song last analysed, with `loops` more times through its loop,
// into the byte buffer and gives its length, or -1 when it did not compile:
// 0 the song file, 1 MIDI, 2 WAV, 3 the samples alone (16-bit stereo at
// 44.1 kHz) of the parts in `heard`.
EMSCRIPTEN_KEEPALIVE int zqd_render(int kind, int heard, int loops) {
  if (!last.playable) return -1;
  if (kind == 0) {
    bytes = last.song_file;
  } else if (kind == 1) {
    bytes = zqd::write_midi(last.song, timeline_looped(loops));
  } else {
    std::vector<std::int16_t> samples =
        zqd::synthesize(timeline_looped(loops), {}, static_cast<unsigned>(heard));
    if (kind == 2) {
      bytes = zqd::write_wav(samples);
    } else {
      bytes.resize(samples.size() * 2);
      std::memcpy(bytes.data(), samples.data(), bytes.size());
    }
  }
  return static_cast<int>(bytes.size());
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* zqd_bytes() {
  return bytes.data();
}

}  // extern "C"
