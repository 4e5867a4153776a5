// The playground's way into the core library, compiled to WebAssembly: the
// page passes a source and gets back JSON (the analysis, the notes, the
// piano roll) or bytes (the song file, the formats it renders to, samples
// to play). Nothing of the compiler is written again in JavaScript.
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zqd/analysis.hpp"
#include "zqd/json.hpp"
#include "zqd/file_names.hpp"
#include "zqd/formats.hpp"
#include "zqd/ground.hpp"
#include "zqd/playback.hpp"
#include "zqd/song.hpp"
#include "zqd/source_map.hpp"
#include "zqd/svg.hpp"
#include "zqd/synth.hpp"

namespace {

void add_number(std::string& out, std::size_t value) {
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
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

// The song file is a download beside the formats it renders to, named as
// zqdc names it.
constexpr std::string_view song_format = "song";
const std::string song_file_name = zqd::file_names(song_format)->song;

std::string diagnostics_json(const zqd::Outcome& outcome) {
  std::string out = "[";
  for (const zqd::Diagnostic& d : outcome.diagnostics) {
    if (out.size() > 1) out += ',';
    out += zqd::diagnostic_json(d);
  }
  return out + "]";
}

// Each token as [line, first, last column, class]; the class is an index
// into the constants' token classes.
std::string tokens_json(const zqd::Analysis& analysis) {
  std::string out = "[";
  for (const zqd::SourceToken& t : analysis.tokens) {
    if (out.size() > 1) out += ',';
    out += "[" + std::to_string(t.line) + "," + std::to_string(t.first_column) + "," +
           std::to_string(t.last_column) + "," + std::to_string(static_cast<int>(t.type)) + "]";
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
  std::string_view extension(song_file_name);
  extension.remove_prefix(extension.rfind('.') + 1);
  add_format(result, song_format, extension, "application/octet-stream",
             "the song file, as zqdc writes it");
  for (const zqd::FormatInfo& format : zqd::output_formats()) {
    result += ',';
    add_format(result, format.name, format.extension, format.media_type, format.description);
  }
  result += "]}";
  return result.c_str();
}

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

// Renders the song last analysed in a download's format (named as in the
// constants) with `loops` more times through its loop, only the parts in
// `heard` sounding; gives the length, or -1 when there is no song or no
// such format. zqd_bytes then points at the bytes.
EMSCRIPTEN_KEEPALIVE int zqd_render(const char* format, int heard, int loops) {
  if (!last.playable) return -1;
  if (format == song_format) {
    bytes = last.song_file;
  } else if (const zqd::FormatInfo* info = zqd::find_format(format)) {
    bytes = info->write({.song = last.song,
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
