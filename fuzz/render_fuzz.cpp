// libFuzzer target: any bytes as a source, and the song of each that compiles
// rendered, under a small cap. The files must hold together whatever the
// song: the MIDI file is its chunks and nothing else, with the title as UTF-8;
// the piano roll is one <svg> element whose title XML can hold; a short
// song's WAV header matches its samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zqd/compile.hpp"
#include "zqd/midi.hpp"
#include "zqd/playback.hpp"
#include "zqd/song.hpp"
#include "zqd/source_map.hpp"
#include "zqd/svg.hpp"
#include "zqd/synth.hpp"
#include "zqd/wav.hpp"

namespace {

using Bytes = std::span<const std::uint8_t>;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

std::uint32_t big_endian(Bytes bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::uint32_t little_endian(Bytes bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 4; i-- > 0;) value = value << 8 | bytes[at + i];
  return value;
}

bool tag_at(Bytes bytes, std::size_t at, const char (&tag)[5]) {
  return bytes.size() - at >= 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// The code points of strict UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF), written here again rather than taken from the core.
std::optional<std::u32string> code_points(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    if ((lead & 0xc0) == 0x80 || lead > 0xf4 || text.size() - at < length) return std::nullopt;
    char32_t point = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
      auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xc0) != 0x80) return std::nullopt;
      point = point << 6 | (next & 0x3f);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < least[length] || point > 0x10ffff || (point >= 0xd800 && point < 0xe000))
      return std::nullopt;
    out += point;
    at += length;
  }
  return out;
}

// A variable-length number inside `track`, 7 bits a byte, at most four bytes.
std::uint32_t variable_length(Bytes track, std::size_t& at) {
  std::uint32_t value = 0;
  for (int count = 0;; ++count) {
    require(count < 4 && at < track.size());
    std::uint8_t byte = track[at++];
    value = value << 7 | (byte & 0x7f);
    if (!(byte & 0x80)) return value;
  }
}

// A track's events, every one with its status byte and its data bytes below
// 0x80, up to End of Track, its last; the tempo track opens with the title as
// its name, in UTF-8.
void check_track(Bytes track, bool tempo_track) {
  std::size_t at = 0;
  bool ended = false;
  for (bool first = true; at < track.size(); first = false) {
    require(!ended);
    variable_length(track, at);
    require(at < track.size());
    std::uint8_t status = track[at++];
    require(status >= 0x80);
    if (status == 0xff) {
      require(at < track.size());
      std::uint8_t type = track[at++];
      std::uint32_t length = variable_length(track, at);
      require(length <= track.size() - at);
      if (tempo_track && first)
        require(type == 0x03 &&
                code_points({reinterpret_cast<const char*>(track.data() + at), length}));
      ended = type == 0x2f;
      at += length;
      continue;
    }
    std::size_t data = (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2;
    require(status < 0xf0 && data <= track.size() - at);
    for (std::size_t i = 0; i < data; ++i) require(track[at + i] < 0x80);
    at += data;
  }
  require(ended);
}

// Format 1: the header chunk, then one MTrk chunk a track, filling the file
// exactly.
void check_midi(Bytes midi) {
  require(tag_at(midi, 0, "MThd") && midi.size() >= 14 && big_endian(midi, 4, 4) == 6);
  std::uint32_t tracks = big_endian(midi, 10, 2);
  require(big_endian(midi, 8, 2) == 1 && tracks == 1 + zqd::part_count);
  std::size_t at = 14, found = 0;
  while (at < midi.size()) {
    require(midi.size() - at >= 8 && tag_at(midi, at, "MTrk"));
    std::size_t length = big_endian(midi, at + 4, 4);
    require(length <= midi.size() - at - 8);
    check_track(midi.subspan(at + 8, length), found == 0);
    at += 8 + length;
    ++found;
  }
  require(at == midi.size() && found == tracks);
}

bool is_xml_char(char32_t c) {
  return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) ||
         (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

// One <svg> element, and a title of XML's characters with its markup escaped.
void check_svg(std::string_view svg) {
  require(svg.starts_with("<svg ") && svg.ends_with("</svg>\n"));
  std::size_t open = svg.find("<title>");
  require(open != std::string_view::npos);
  std::size_t start = open + 7;
  std::size_t end = svg.find("</title>", start);
  require(end != std::string_view::npos);
  std::string_view title = svg.substr(start, end - start);
  std::optional<std::u32string> points = code_points(title);
  require(points.has_value());
  for (char32_t c : *points) require(is_xml_char(c) && c != '<');
  for (std::size_t amp = title.find('&'); amp != std::string_view::npos;
       amp = title.find('&', amp + 1)) {
    std::string_view rest = title.substr(amp);
    require(rest.starts_with("&lt;") || rest.starts_with("&gt;") || rest.starts_with("&amp;") ||
            rest.starts_with("&quot;"));
  }
}

// RIFF, WAVE, fmt and data, with the sizes of the samples given.
void check_wav(Bytes wav, std::size_t samples) {
  require(samples % 2 == 0);  // stereo: a left and a right for every frame
  require(wav.size() == 44 + 2 * samples);
  require(tag_at(wav, 0, "RIFF") && little_endian(wav, 4) == wav.size() - 8);
  require(tag_at(wav, 8, "WAVE") && tag_at(wav, 12, "fmt ") && tag_at(wav, 36, "data"));
  require(little_endian(wav, 40) == 2 * samples);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  zqd::SourceMap sources;
  zqd::Outcome outcome = zqd::compile(source, &sources);
  if (!outcome.ok) return 0;
  zqd::ReadResult read = zqd::read_song(outcome.song);
  require(read.ok);
  // a cap small enough for many runs a second, which nests of loops meet
  constexpr std::size_t max_events = 2000;
  zqd::Timeline timeline =
      zqd::play(read.song, zqd::PlaybackOptions{.max_events = max_events, .max_seconds = 60});
  // each event played is a note, a control or a tempo change at the most
  require(timeline.notes.size() + timeline.controls.size() + timeline.tempo.size() - 1 <=
          max_events);
  check_midi(zqd::write_midi(read.song, timeline));
  check_svg(zqd::write_svg(read.song, timeline, &sources));
  double seconds = zqd::seconds_at(timeline, timeline.end);
  if (seconds < 1) {
    std::vector<std::int16_t> samples = zqd::synthesize(timeline);
    // the song, then a second for the last notes' release
    double frames = static_cast<double>(samples.size() / 2) - zqd::synth_sample_rate;
    require(frames >= 0 && std::abs(frames - seconds * zqd::synth_sample_rate) <= 1);
    if (timeline.notes.empty())
      require(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
    check_wav(zqd::write_wav(samples), samples.size());
  }
  return 0;
}
