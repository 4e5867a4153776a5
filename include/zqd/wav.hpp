// The WAV file: the synthesizer's samples as a RIFF WAVE file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "zqd/synth.hpp"

namespace zqd {

constexpr std::size_t wav_header_size = 44;

// What comes before `samples` 16-bit samples (left and right counted apart)
// in a RIFF WAVE file at the synthesizer's rate; std::length_error when
// RIFF's 32-bit sizes can't hold that many.
std::array<std::uint8_t, wav_header_size> wav_header(std::size_t samples);

// A RIFF WAVE file of 16-bit stereo samples at the synthesizer's rate, or
// std::length_error as wav_header gives it.
std::vector<std::uint8_t> write_wav(std::span<const std::int16_t> samples);

}  // namespace zqd
