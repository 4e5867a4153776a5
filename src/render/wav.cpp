// The RIFF WAVE file of the synthesizer's samples.
#include "zqd/wav.hpp"

#include <stdexcept>
#include <string_view>

#include "text/format.hpp"

namespace zqd {

using text::format;

// The count is of single 16-bit values over both channels, not of stereo pairs, so each one adds
// two bytes to the data size.
std::array<std::uint8_t, wav_header_size> wav_header(std::size_t samples) {
  if (samples > wav_most_samples)
    throw std::length_error(format(
        "a WAV file holds at most %zu samples (about 6 hours and 45 minutes): this one needs %zu",
        wav_most_samples, samples));
  // The cast to 32 bits and the sum 36 + data_size below both rely on the limit check above.
  auto data_size = static_cast<std::uint32_t>(samples * 2);
  std::array<std::uint8_t, wav_header_size> out{};
  std::size_t at = 0;
  auto text = [&](std::string_view four) {
    for (char c : four) out[at++] = static_cast<std::uint8_t>(c);
  };
  auto little = [&](std::uint32_t value, int bytes) {
    // Lowest byte first whatever the host's byte order: the value 16 in four bytes comes out as 10
    // 00 00 00.
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  text("RIFF");
  // The RIFF size leaves out its own eight leading bytes, so it is the other 36 header bytes plus
  // the data.
  little(36 + data_size, 4);
  text("WAVEfmt ");
  little(16, 4);
  little(1, 2);  // PCM
  little(2, 2);  // stereo
  little(synth_sample_rate, 4);
  little(synth_sample_rate * 4, 4);  // bytes a second
  little(4, 2);                      // bytes a frame
  little(16, 2);                     // bits a sample
  text("data");
  little(data_size, 4);
  return out;
}

void append_wav_samples(std::span<const std::int16_t> samples, std::vector<std::uint8_t>& bytes) {
  for (std::int16_t sample : samples) {
    // Going through the unsigned type gives the two's complement bits: -2 becomes 0xfffe and is
    // stored as fe ff.
    auto bits = static_cast<std::uint16_t>(sample);
    bytes.push_back(static_cast<std::uint8_t>(bits));
    bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
  }
}

std::vector<std::uint8_t> write_wav(std::span<const std::int16_t> samples) {
  std::array<std::uint8_t, wav_header_size> header = wav_header(samples.size());
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.reserve(wav_header_size + samples.size() * 2);
  append_wav_samples(samples, out);
  return out;
}

}  // namespace zqd
