// The WAV file: the synthesizer's samples as a RIFF WAVE file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "zqd/synth.hpp"

namespace zqd {

// A RIFF WAVE file of 16-bit stereo samples at the synthesizer's rate.
std::vector<std::uint8_t> write_wav(std::span<const std::int16_t> samples);

}  // namespace zqd
