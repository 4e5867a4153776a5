// The playground's way into the core library, compiled to WebAssembly: the
// page passes a source and gets back JSON (the analysis, the notes, the
// piano roll) or bytes (the song file, the formats it renders to, samples to
// play). Every place it returns is a CodeMirror position: UTF-16 units from
// the start of the text, whose lines end at LF alone. Nothing of the
// compiler is written again in JavaScript.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zqd/analysis.hpp"
#include "zqd/formats.hpp"
#include "zqd/ground.hpp"
#include "zqd/json.hpp"
#include "zqd/playback.hpp"
#include "zqd/song.hpp"
#include "zqd/source_map.hpp"
#include "zqd/svg.hpp"
#include "zqd/synth.hpp"
#include "zqd/text_index.hpp"

namespace {

void add_number(std::string& out, std::size_t value) {
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void add_seconds(std::string& out, double value) {
  char text[32];
  out.append(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.6g", value)));
}

std::string_view class_name(zqd::TokenClass type) {
  switch (type) {
    case zqd::TokenClass::title: return "title";
    case zqd::TokenClass::timer_b: return "timer_b";
    case zqd::TokenClass::part_letter: return "part_letter";
    case zqd::TokenClass::note: return "note";
    case zqd::TokenClass::length: return "length";
    case zqd::TokenClass::command: return "command";
    case zqd::TokenClass::number: return "number";
    case zqd::TokenClass::comment: return "comment";
    case zqd::TokenClass::passed_over: return "passed_over";
  }
  return "passed_over";
}
// a token gives its class by its value, an index into the constants' classes
constexpr auto last_class = zqd::TokenClass::passed_over;

// The song file is a download beside the formats it renders to.
constexpr std::string_view song_format = "song";

// The last analysis: its text, which its places refer to, the song it
// compiled and how that played; Play and the downloads render from it.
struct Analysed {
  std::string text;
  std::optional<zqd::TextIndex> index;
  bool playable = false;
  std::vector<std::uint8_t> song_file;
  zqd::SourceMap sources;
  zqd::Song song;
  zqd::Timeline timeline;  // played once through, as the roll shows it
  std::optional<zqd::Timeline> looped;
  int looped_times = 0;
};
Analysed last;

// Where a place's character starts (past a CR the compiler drops before it)
// and where a range that ends on it ends.
std::size_t start_of(const zqd::SourcePlace& place) {
  return last.index->offset_of(place);
}
std::size_t end_of(const zqd::SourcePlace& last_place) {
  return last.index->end_of(last_place);
}

std::size_t position(std::size_t offset) {
  return last.index->units_before(offset);
}

bool is_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

// What a diagnostic marks, as [from, to). One that is empty at the end of a
// line (a missing number) marks the character before.
std::pair<std::size_t, std::size_t> marked(const zqd::Diagnostic& d) {
  if (d.line == 0) return {0, 0};
  std::size_t from = start_of({d.line, d.first_column});
  std::size_t to = std::max(from, end_of({d.line, d.last_column}));
  if (to == from) {
    std::size_t line_start = last.index->offset_of(zqd::SourcePlace{d.line, 1});
    const std::string& text = last.text;
    if (from > line_start) {
      --from;
      while (from > line_start && is_continuation(text[from])) --from;
    }
    if (from < text.size() && text[from] != '\n') {
      to = from + 1;
      while (to < text.size() && is_continuation(text[to])) ++to;
    }
  }
  return {position(from), position(to)};
}

void add_diagnostics(std::string& out, const zqd::Outcome& outcome) {
  out += ",\"diagnostics\":[";
  for (std::size_t i = 0; i < outcome.diagnostics.size(); ++i) {
    if (i) out += ',';
    out += zqd::diagnostic_json(outcome.diagnostics[i]);
  }
  // each diagnostic's from and to, in the order of the diagnostics
  out += "],\"marks\":[";
  for (std::size_t i = 0; i < outcome.diagnostics.size(); ++i) {
    if (i) out += ',';
    auto [from, to] = marked(outcome.diagnostics[i]);
    add_number(out, from);
    out += ',';
    add_number(out, to);
  }
  out += ']';
}

// The tokens as from, to and class, three numbers each; the class is an
// index into the constants' token classes.
void add_tokens(std::string& out, const zqd::Analysis& analysis) {
  out += ",\"tokens\":[";
  bool first = true;
  for (const zqd::SourceToken& t : analysis.tokens) {
    if (!first) out += ',';
    first = false;
    add_number(out, position(start_of({t.line, t.first_column})));
    out += ',';
    add_number(out, position(end_of({t.line, t.last_column})));
    out += ',';
    add_number(out, static_cast<std::size_t>(t.type));
  }
  out += ']';
}

// Each note as [part, key, start, end (seconds), from, to]; from and to are
// null for a note whose source is not known.
void add_notes(std::string& out) {
  out += ",\"notes\":[";
  bool first = true;
  for (const zqd::PlayedNote& note : last.timeline.notes) {
    if (!first) out += ',';
    first = false;
    out += '[';
    add_number(out, note.part);
    out += ',';
    add_number(out, static_cast<std::size_t>(note.key));
    out += ',';
    add_seconds(out, zqd::seconds_at(last.timeline, note.start));
    out += ',';
    add_seconds(out, zqd::seconds_at(last.timeline, note.start + note.length));
    if (auto span = last.sources.at(note.record_offset)) {
      out += ',';
      add_number(out, position(start_of({span->line, span->first_column})));
      out += ',';
      add_number(out, position(end_of({span->line, span->last_column})));
    } else {
      out += ",null,null";
    }
    out += ']';
  }
  out += ']';
}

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
std::vector<std::int16_t> samples;

void add_format(std::string& out, std::string_view name, std::string_view extension,
                std::string_view media_type, std::string_view description) {
  out += "{\"name\":" + zqd::json_string(name) + ",\"extension\":" + zqd::json_string(extension) +
         ",\"media_type\":" + zqd::json_string(media_type) +
         ",\"description\":" + zqd::json_string(description) + "}";
}

}  // namespace

extern "C" {

// What the page needs of the core's constants, read once at start-up.
EMSCRIPTEN_KEEPALIVE const char* zqd_constants() {
  result = "{\"parts\":[";
  for (std::size_t part = 0; part < zqd::part_count; ++part) {
    if (part) result += ',';
    result += zqd::json_string(std::string(1, zqd::part_letter(part)));
  }
  result += "],\"colours\":[";
  for (std::size_t part = 0; part < zqd::part_count; ++part) {
    if (part) result += ',';
    result += zqd::json_string(zqd::part_colours[part]);
  }
  result += "],\"sample_rate\":";
  add_number(result, zqd::synth_sample_rate);
  // the synthesizer's samples are 16-bit stereo, left then right
  result += ",\"channels\":2,\"ticks_per_beat\":";
  add_number(result, zqd::ticks_per_beat);
  result += ",\"ticks_per_bar\":";
  add_number(result, zqd::ticks_per_bar);
  result += ",\"token_classes\":[";
  for (int type = 0; type <= static_cast<int>(last_class); ++type) {
    if (type) result += ',';
    result += zqd::json_string(class_name(static_cast<zqd::TokenClass>(type)));
  }
  // what the page downloads: the song file, then what it renders to
  result += "],\"downloads\":[";
  add_format(result, song_format, zqd::song_file_extension, "application/octet-stream",
             "the song file, as zqdc writes it");
  for (const zqd::FormatInfo& format : zqd::output_formats()) {
    result += ',';
    add_format(result, format.name, format.extension, format.media_type, format.description);
  }
  result += "]}";
  return result.c_str();
}

// The analysis as JSON: diagnostics (errors and every warning) and what each
// marks, tokens, the notes with their times and sources, the song's length
// and the piano roll. It keeps the text and the song for what follows.
EMSCRIPTEN_KEEPALIVE const char* zqd_analyse(const char* source, int size) {
  last.text.assign(source, static_cast<std::size_t>(size));
  last.index.emplace(last.text, zqd::TextUnits::utf16, zqd::LineBreaks::lf_only);
  zqd::Analysis analysis = zqd::analyse(last.text);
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
  result = "{\"ok\":";
  result += analysis.outcome.ok ? "true" : "false";
  add_diagnostics(result, analysis.outcome);
  add_tokens(result, analysis);
  if (last.playable) {
    add_notes(result);
    result += ",\"seconds\":";
    add_seconds(result, zqd::seconds_at(last.timeline, last.timeline.end));
    result += ",\"svg\":";
    result += zqd::json_string(zqd::write_svg(last.song, last.timeline, &last.sources));
  } else {
    result += ",\"notes\":[],\"seconds\":0,\"svg\":\"\"";
  }
  result += "}";
  return result.c_str();
}

// What lies at a CodeMirror place (line and character from 0) of the text
// last analysed, as JSON: its line and column as the compiler counts them,
// the notes (by their index) whose source the place is in or just after,
// and the start in seconds of the bar that the first note of its line is in
// (0 for a line with none).
EMSCRIPTEN_KEEPALIVE const char* zqd_at(int line, int character) {
  zqd::SourcePlace place =
      last.index->to_source({static_cast<std::size_t>(line), static_cast<std::size_t>(character)});
  result = "{\"line\":";
  add_number(result, place.line);
  result += ",\"column\":";
  add_number(result, place.column);
  result += ",\"notes\":[";
  std::optional<std::uint64_t> first_on_line;
  if (last.playable) {
    bool any = false;
    for (std::size_t i = 0; i < last.timeline.notes.size(); ++i) {
      const zqd::PlayedNote& note = last.timeline.notes[i];
      auto span = last.sources.at(note.record_offset);
      if (!span || span->line != place.line) continue;
      if (!first_on_line) first_on_line = note.start;
      if (place.column < span->first_column || place.column > span->last_column + 1) continue;
      if (any) result += ',';
      any = true;
      add_number(result, i);
    }
  }
  result += "],\"bar\":";
  std::uint64_t bar = first_on_line ? *first_on_line / zqd::ticks_per_bar * zqd::ticks_per_bar : 0;
  add_seconds(result, last.playable ? zqd::seconds_at(last.timeline, bar) : 0);
  result += "}";
  return result.c_str();
}

// Renders the song last analysed in a download's format (named as in the
// constants) with `loops` more times through its loop, only the parts in
// `heard` sounding; gives the length, or -1 when there is no song or no
// such format. zqd_bytes then points at the bytes.
EMSCRIPTEN_KEEPALIVE int zqd_render(const char* format, int heard, int loops) {
  if (!last.playable) return -1;
  if (format == song_format) {
    bytes = last.song_file;
  } else if (const zqd::FormatInfo* info = zqd::find_format(format)) {
    bytes = zqd::render_bytes(*info, {.song = last.song,
                                      .timeline = timeline_looped(loops),
                                      .sources = &last.sources,
                                      .heard = static_cast<unsigned>(heard)});
  } else {
    return -1;
  }
  return static_cast<int>(bytes.size());
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* zqd_bytes() {
  return bytes.data();
}

// The samples to play of the song last analysed, as in zqd_render; gives how
// many there are (channels times frames), or -1. zqd_samples_data points at them.
EMSCRIPTEN_KEEPALIVE int zqd_samples(int heard, int loops) {
  if (!last.playable) return -1;
  samples = zqd::synthesize(timeline_looped(loops), {}, static_cast<unsigned>(heard));
  return static_cast<int>(samples.size());
}

EMSCRIPTEN_KEEPALIVE const std::int16_t* zqd_samples_data() {
  return samples.data();
}

}  // extern "C"
