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
// RIFF counts its sizes in 32 bits, the 36 bytes of the header's rest included
constexpr std::size_t wav_most_samples = (0xffffffffu - 36) / 2;

// What comes before `samples` 16-bit samples (left and right counted apart)
// in a RIFF WAVE file at the synthesizer's rate; std::length_error when
// RIFF's 32-bit sizes can't hold that many.
std::array<std::uint8_t, wav_header_size> wav_header(std::size_t samples);

// Samples as a WAV file holds them, little-endian, after `bytes`.
void append_wav_samples(std::span<const std::int16_t> samples, std::vector<std::uint8_t>& bytes);

// A RIFF WAVE file of 16-bit stereo samples at the synthesizer's rate, or
// std::length_error as wav_header gives it.
std::vector<std::uint8_t> write_wav(std::span<const std::int16_t> samples);

}  // namespace zqd
