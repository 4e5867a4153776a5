// The synthesizer, measured: pitch, length, pan, volume, attacks, headroom
// and the same bytes every time.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "support.hpp"
#include "zqd/formats.hpp"
#include "zqd/synth.hpp"
#include "zqd/wav.hpp"

namespace zqd::test {
namespace {

constexpr double rate = synth_sample_rate;

std::vector<std::int16_t> rendered(const std::string& source) {
  Outcome outcome = compile(source);
  EXPECT_TRUE(outcome.ok) << source;
  ReadResult read = read_song(outcome.song);
  EXPECT_TRUE(read.ok);
  return synthesize(play(read.song));
}

// One channel of the interleaved samples: 0 left, 1 right.
std::vector<double> channel(const std::vector<std::int16_t>& samples, int which) {
  std::vector<double> out;
  for (std::size_t i = static_cast<std::size_t>(which); i < samples.size(); i += 2)
    out.push_back(samples[i]);
  return out;
}

double rms(const std::vector<double>& wave, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += wave[i] * wave[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// The frequency from the rising zero crossings, placed between samples.
double frequency(const std::vector<double>& wave, std::size_t from, std::size_t to) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (wave[i - 1] < 0 && wave[i] >= 0) {
      double at = static_cast<double>(i - 1) + -wave[i - 1] / (wave[i] - wave[i - 1]);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  return (crossings - 1) / ((last - first) / rate);
}

// How long the sound stays above a tenth of its loudest, in seconds.
double sounding_seconds(const std::vector<double>& wave) {
  double loudest = 0;
  for (double s : wave) loudest = std::max(loudest, std::abs(s));
  std::size_t first = wave.size(), last = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    if (std::abs(wave[i]) > loudest / 10) {
      first = std::min(first, i);
      last = i;
    }
  }
  return static_cast<double>(last - first) / rate;
}

// How many times the sound starts from silence: a new note begins at phase
// and level 0, so a few samples in a row lie under a hundredth of the
// loudest, and within 10 ms the sound is past half its loudest again. A zero
// crossing of a sounding note stays under it for a sample at most, and a
// release never rises again.
int attacks(const std::vector<double>& wave) {
  double loudest = 0;
  for (double s : wave) loudest = std::max(loudest, std::abs(s));
  auto rises_soon = [&](std::size_t from) {
    for (std::size_t i = from; i < std::min(wave.size(), from + 441); ++i)
      if (std::abs(wave[i]) > loudest / 2) return true;
    return false;
  };
  int count = 0;
  std::size_t quiet = 0;
  for (std::size_t i = 0; i < wave.size(); ++i) {
    if (std::abs(wave[i]) < loudest / 100) {
      ++quiet;
      continue;
    }
    if (quiet >= 4 && rises_soon(i)) ++count;
    quiet = 0;
  }
  return count;
}

TEST(Synth, PlaysOctaveFourAAt440Hertz) {
  std::vector<double> left = channel(rendered("T\n200\nA o4 a1\n"), 0);
  // the middle of the note, clear of attack and release
  EXPECT_NEAR(frequency(left, 4410, 4410 + 44100), 440.0, 1.0);
}

TEST(Synth, AWholeNoteAtTimerB200LastsItsTicks) {
  std::vector<double> left = channel(rendered("T\n200\nA o4 c1\n"), 0);
  EXPECT_NEAR(sounding_seconds(left), 96 * tick_seconds(200), 0.01 * 1.551);
  EXPECT_NEAR(96 * tick_seconds(200), 1.551, 0.001);
}

TEST(Synth, PansHardLeftAndRight) {
  std::vector<std::int16_t> left_only = rendered("T\n200\nA p2 c\n");
  std::vector<std::int16_t> right_only = rendered("T\n200\nA p1 c\n");
  std::vector<std::int16_t> silent = rendered("T\n200\nA p0 c\n");
  auto size = channel(left_only, 0).size();
  EXPECT_GT(rms(channel(left_only, 0), 0, size), 100);
  EXPECT_EQ(rms(channel(left_only, 1), 0, size), 0);
  EXPECT_EQ(rms(channel(right_only, 0), 0, size), 0);
  EXPECT_GT(rms(channel(right_only, 1), 0, size), 100);
  EXPECT_EQ(rms(channel(silent, 0), 0, size) + rms(channel(silent, 1), 0, size), 0);
}

TEST(Synth, Volume0IsTwentyTwoAndAHalfDecibelsUnderVolume15) {
  std::vector<double> loud = channel(rendered("T\n200\nA v15 c1\n"), 0);
  std::vector<double> quiet = channel(rendered("T\n200\nA v0 c1\n"), 0);
  double db = 20 * std::log10(rms(loud, 4410, 44100) / rms(quiet, 4410, 44100));
  EXPECT_NEAR(db, 22.5, 1.5);
}

TEST(Synth, ATieKeepsTheNoteSounding) {
  EXPECT_EQ(attacks(channel(rendered("T\n200\nA c2 &2\n"), 0)), 1);
  EXPECT_EQ(attacks(channel(rendered("T\n200\nA c2 & &8 r c2\n"), 0)), 2);
  EXPECT_EQ(attacks(channel(rendered("T\n200\nA c2 c2\n"), 0)), 2);
}

TEST(Synth, TenPartsAtFullVolumeDoNotClip) {
  // the organ: four carriers at once, the loudest voice, in every part
  std::vector<std::int16_t> samples = rendered("T\n200\nv15 @6 o2 c1\n");
  int loudest = 0;
  for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_LT(loudest, 32767);
  EXPECT_GT(loudest, 32767 / 4);
}

TEST(Synth, EveryVoiceSounds) {
  ASSERT_EQ(stand_in_voices().size(), 8u);
  for (std::size_t voice = 0; voice < stand_in_voices().size(); ++voice) {
    SCOPED_TRACE(stand_in_voices()[voice].name);
    std::vector<double> left =
        channel(rendered("T\n200\nA @" + std::to_string(voice) + " o4 a2\n"), 0);
    EXPECT_GT(rms(left, 0, 22050), 50);
  }
}

// an operator above half the sample rate wraps its phase (under the
// sanitizers, a step that overflowed its integer would stop the test)
TEST(Synth, TheHighestNotesSoundInEveryVoice) {
  for (int voice = 0; voice < 8; ++voice) {
    std::vector<double> left =
        channel(rendered("T\n200\nA @" + std::to_string(voice) + " o7 a b+\n"), 0);
    EXPECT_GT(rms(left, 0, 22050), 10) << voice;
  }
}

// docs/playback.md's table of the voices is the synthesizer's own
TEST(Synth, TheDocumentsListEveryVoiceAsItIs) {
  std::ifstream file(ZQDC_SOURCE_DIR "/docs/playback.md");
  std::stringstream text;
  text << file.rdbuf();
  for (std::size_t voice = 0; voice < stand_in_voices().size(); ++voice) {
    const StandInVoice& about = stand_in_voices()[voice];
    std::string row = "| " + std::to_string(voice) + " | " + std::string(about.name) + " | " +
                      std::string(about.sound) + " |\n";
    EXPECT_NE(text.str().find(row), std::string::npos) << row;
  }
}

// The WAV file made a block at a time is the one made whole, a fade-out too
TEST(Wav, AsItIsMadeIsTheSameFile) {
  Outcome outcome = compile("T\n200\nA L @3 l8 c d e f g\nB @5 o3 c1\n");
  ASSERT_TRUE(outcome.ok);
  Song song = read_song(outcome.song).song;
  Timeline timeline = play(song, {.loops = 2});
  ASSERT_LT(timeline.fade_from, timeline.end);
  int pieces = 0;
  std::vector<std::uint8_t> streamed;
  format_info(OutputFormat::wav).write({song, timeline}, [&](std::span<const std::uint8_t> piece) {
    streamed.insert(streamed.end(), piece.begin(), piece.end());
    ++pieces;
  });
  EXPECT_EQ(streamed, write_wav(synthesize(timeline)));
  EXPECT_GT(pieces, 10);
}

// RIFF's sizes are 32 bits: a WAV file that can't hold its samples is refused
TEST(Wav, RefusesWhatRiffsSizesCannotHold) {
  EXPECT_EQ(wav_header(0)[40], 0);
  std::array<std::uint8_t, wav_header_size> header = wav_header(wav_most_samples);
  EXPECT_EQ(header[4] | header[5] << 8 | header[6] << 16 | std::uint32_t{header[7]} << 24,
            0xffffffffu - 1);
  EXPECT_THROW(wav_header(wav_most_samples + 1), std::length_error);
  EXPECT_THROW(wav_header(std::size_t{1} << 31), std::length_error);
}

// FNV-1a of the bytes, to see the same render on every machine.
std::uint64_t fingerprint(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 14695981039346656037u;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211u;
  return hash;
}

TEST(Synth, RendersTheSameBytesEveryTime) {
  const std::string song = "T\n180\nA @0 l8 o4 c d e f g a b >c\nB @4 o2 c2 !-30 g2\nC @3 p2 e1\n";
  std::vector<std::uint8_t> first = write_wav(rendered(song));
  EXPECT_EQ(first, write_wav(rendered(song)));
  EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "RIFF");
  // the same on any machine: a change here is a change to the sound
  EXPECT_EQ(fingerprint(first), 16535413163636094496u);
}

}  // namespace
}  // namespace zqd::test
