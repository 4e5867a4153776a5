/*
 * Renders a played song as WAV, MIDI or SVG bytes. A caller picks a row of one static table, by
 * name or by enumerator, and runs its writer, which hands the output to a sink, whole or in
 * successive pieces.
 */
#include "zqd/formats.hpp"

#include "zqd/midi.hpp"
#include "zqd/svg.hpp"
#include "zqd/synth.hpp"
#include "zqd/wav.hpp"

namespace zqd {

namespace {

void wav_of(const RenderInput& input, const ByteSink& out) {
  // The header goes out before the first block, so the sample count is worked out ahead and must
  // match what the synthesizer then delivers.
  std::array<std::uint8_t, wav_header_size> header =
      wav_header(synthesized_samples(input.timeline));
  out(header);
  std::vector<std::uint8_t> bytes;
  synthesize_blocks(
      input.timeline,
      [&](std::span<const std::int16_t> block) {
        // Each block overwrites this buffer, so a sink must copy what it keeps.
        bytes.clear();
        append_wav_samples(block, bytes);
        out(bytes);
      },
      input.progress, input.heard);
}

void midi_of(const RenderInput& input, const ByteSink& out) {
  out(write_midi(input.song, input.timeline));
}

void svg_of(const RenderInput& input, const ByteSink& out) {
  std::string svg = write_svg(input.song, input.timeline, input.sources);
  out({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()});
}

// Rows must stand in the order of OutputFormat's values, which format_info uses as indices.
constexpr FormatInfo formats[] = {
    {OutputFormat::wav, "wav", "wav", "audio/wav", "the sound, on the preview's FM synthesizer",
     false, wav_of},
    {OutputFormat::midi, "mid", "mid", "audio/midi", "a Standard MIDI File, a track a part", false,
     midi_of},
    {OutputFormat::svg, "svg", "svg", "image/svg+xml",
     "a piano roll; from a source, each note names its line", false, svg_of},
};

}  // namespace

std::span<const FormatInfo> output_formats() {
  return formats;
}

const FormatInfo* find_format(std::string_view name) {
  // Without this, "midi" would match no row and give null.
  if (name == "midi") name = "mid";  // the long name that users also type
  for (const FormatInfo& format : formats) {
    if (format.name == name || format.extension == name) return &format;
  }
  return nullptr;
}

std::vector<std::uint8_t> render_bytes(const FormatInfo& format, const RenderInput& input) {
  std::vector<std::uint8_t> bytes;
  format.write(input, [&](std::span<const std::uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  });
  return bytes;
}

const FormatInfo& format_info(OutputFormat format) {
  return formats[static_cast<std::size_t>(format)];
}

}  // namespace zqd
