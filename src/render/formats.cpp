#include "zqd/formats.hpp"

#include "zqd/midi.hpp"
#include "zqd/svg.hpp"
#include "zqd/synth.hpp"
#include "zqd/wav.hpp"

namespace zqd {

namespace {

std::vector<std::uint8_t> wav_of(const RenderInput& input) {
  return write_wav(synthesize(input.timeline, input.progress, input.heard));
}

std::vector<std::uint8_t> midi_of(const RenderInput& input) {
  return write_midi(input.song, input.timeline);
}

std::vector<std::uint8_t> svg_of(const RenderInput& input) {
  std::string svg = write_svg(input.song, input.timeline, input.sources);
  return {svg.begin(), svg.end()};
}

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
  if (name == "midi") name = "mid";  // the long name that users also type
  for (const FormatInfo& format : formats) {
    if (format.name == name || format.extension == name) return &format;
  }
  return nullptr;
}

const FormatInfo& format_info(OutputFormat format) {
  return formats[static_cast<std::size_t>(format)];
}

}  // namespace zqd
