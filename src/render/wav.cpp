// The RIFF WAVE file of the synthesizer's samples.
#include "zqd/wav.hpp"

#include <string_view>

namespace zqd {

std::vector<std::uint8_t> write_wav(std::span<const std::int16_t> samples) {
  constexpr std::size_t header = 44;
  auto data_size = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out(header + data_size);
  std::size_t at = 0;
  auto text = [&](std::string_view four) {
    for (char c : four) out[at++] = static_cast<std::uint8_t>(c);
  };
  auto little = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  text("RIFF");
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
  for (std::int16_t sample : samples) little(static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace zqd
