// A small four-operator FM synthesizer for the preview.
//
// It plays the playback model in the manner of the FM chip, with stand-in
// voices of its own (the player's voices are not in the song file). Its
// signal path uses only additions, multiplications and divisions, from
// tables it computes the same way, so a song renders to the same bytes on
// every run and every machine.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "zqd/playback.hpp"

namespace zqd {

constexpr int synth_sample_rate = 44100;

struct StandInVoice {
  std::string_view name;
  std::string_view sound;  // a few words on how it is made
};

// The stand-in voices; `@n` picks voice n mod their number. Before any `@`
// a part plays a plain sine, sustained for the note's length.
std::span<const StandInVoice> stand_in_voices();

// 16-bit stereo samples, left then right, at 44.1 kHz. Each part gets a
// tenth of full scale, so ten parts at full volume never clip. `progress`,
// when given, is told the share done, from 0 to 1, now and then. Only the
// parts whose bits are set in `heard` (bit 0 is part A) sound.
std::vector<std::int16_t> synthesize(const Timeline& timeline,
                                     const std::function<void(double)>& progress = {},
                                     unsigned heard = 0x3ff);

// How many samples (left and right counted apart) a timeline makes.
std::size_t synthesized_samples(const Timeline& timeline);

// The same samples a block at a time, in order, as they are made, so that a
// render holds no more of them than a block.
using SampleBlocks = std::function<void(std::span<const std::int16_t> block)>;
void synthesize_blocks(const Timeline& timeline, const SampleBlocks& blocks,
                       const std::function<void(double)>& progress = {}, unsigned heard = 0x3ff);

}  // namespace zqd
