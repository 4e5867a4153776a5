// The FM synthesizer. Each part is played on its own into a stereo mix: its
// notes start and stop its four operators, its controls change the voice,
// volume, pan and bend from their sample on.
//
// An operator is a sine at a ratio of the note's frequency, shaped by its
// own envelope (attack, decay to a sustain level, release after key-off).
// The algorithm says which operators modulate which: a modulator's output
// moves the phase of the operator it feeds, and the carriers' outputs are
// heard. The first operator can feed back on itself.
//
// Everything that sets a level or a pitch (the sine table, powers of two,
// the envelope steps) is computed here with additions, multiplications and
// divisions alone, which IEEE arithmetic rounds the same on every machine,
// and this file is built without fused multiply-adds; so the bytes are too.
#include "zqd/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace zqd {

namespace {

// 2^x for any x, from a polynomial for the fraction and an exact scaling.
double power_of_two(double x) {
  double whole = static_cast<double>(static_cast<long long>(x));
  if (whole > x) whole -= 1;
  double f = (x - whole) * 0.6931471805599453;  // ln 2
  // e^f for f in [0, ln 2), to double precision
  double term = 1, sum = 1;
  for (int n = 1; n < 18; ++n) {
    term = term * f / n;
    sum += term;
  }
  auto shift = static_cast<int>(whole);
  while (shift > 0) {
    sum *= 2;
    --shift;
  }
  while (shift < 0) {
    sum /= 2;
    ++shift;
  }
  return sum;
}

constexpr int sine_bits = 12;
constexpr int sine_size = 1 << sine_bits;

// One period of a sine, from its Taylor series.
std::array<float, sine_size> make_sine() {
  std::array<float, sine_size> table{};
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < sine_size; ++i) {
    // fold into [-pi/2, pi/2], where the series converges fast
    double x = 2 * pi * i / sine_size;
    if (x > pi) x -= 2 * pi;
    if (x > pi / 2) x = pi - x;
    if (x < -pi / 2) x = -pi - x;
    double term = x, sum = x;
    for (int n = 1; n < 12; ++n) {
      term = -term * x * x / ((2 * n) * (2 * n + 1));
      sum += term;
    }
    table[i] = static_cast<float>(sum);
  }
  return table;
}

const std::array<float, sine_size> sine = make_sine();

// A level from an attenuation in dB.
double amplitude_of_db(double db) {
  return power_of_two(-db / 6.020599913279624);  // 20 log10(2)
}

struct OperatorShape {
  double ratio;    // of the note's frequency
  double level;    // a carrier's loudness, or a modulator's depth in periods
  double attack;   // seconds to full level
  double decay;    // seconds to fall halfway to the sustain level
  double sustain;  // 0 to 1
  double release;  // seconds to fall by half after key-off
};

// Which operators feed which; operator 0 is the first.
enum class Algorithm {
  chain,      // 0 > 1 > 2 > 3
  two_pairs,  // 0 > 1, 2 > 3
  all_heard,  // 0, 1, 2, 3 side by side
  branch,     // (0 + 1) > 2 > 3
};

struct VoiceShape {
  StandInVoice about;
  Algorithm algorithm;
  double feedback;  // the first operator's output back into its phase, in periods
  std::array<OperatorShape, 4> operators;
};

constexpr double hold = 1e9;  // a decay that never ends
constexpr OperatorShape off{1, 0, 0.001, hold, 1, 0.01};

const std::array<VoiceShape, 8> voices = {{
    {{"piano", "two pairs, a bright attack that decays"},
     Algorithm::two_pairs,
     0.05,
     {{{1, 0.35, 0.001, 0.3, 0.2, 0.2},
       {1, 1.0, 0.001, 0.8, 0.3, 0.25},
       {3, 0.15, 0.001, 0.2, 0.1, 0.2},
       {1, 0.6, 0.001, 1.2, 0.2, 0.25}}}},
    {{"electric piano", "two pairs, a high tine over a soft body"},
     Algorithm::two_pairs,
     0.0,
     {{{14, 0.1, 0.001, 0.15, 0.0, 0.2},
       {1, 0.7, 0.001, 1.5, 0.4, 0.3},
       {1, 0.2, 0.001, 1.0, 0.5, 0.3},
       {1, 0.6, 0.001, 2.0, 0.5, 0.3}}}},
    {{"brass", "a chain, the modulator swelling in"},
     Algorithm::chain,
     0.15,
     {{{1, 0.2, 0.05, hold, 1, 0.1},
       {1, 0.4, 0.06, 0.5, 0.7, 0.1},
       {1, 0.3, 0.03, hold, 1, 0.1},
       {1, 1.0, 0.03, hold, 1, 0.08}}}},
    {{"strings", "two detuned pairs, slow attack and release"},
     Algorithm::two_pairs,
     0.0,
     {{{1, 0.25, 0.15, hold, 1, 0.3},
       {1.003, 1.0, 0.12, hold, 1, 0.3},
       {2, 0.15, 0.15, hold, 1, 0.3},
       {0.997, 1.0, 0.12, hold, 1, 0.3}}}},
    {{"bass", "a chain an octave down, plucked"},
     Algorithm::chain,
     0.2,
     {{{0.5, 0.3, 0.001, 0.2, 0.3, 0.05},
       {0.5, 0.5, 0.001, 0.3, 0.4, 0.05},
       {0.5, 0.2, 0.001, 0.5, 0.5, 0.05},
       {0.5, 1.0, 0.002, 0.8, 0.6, 0.06}}}},
    {{"bell", "two pairs at inharmonic ratios, ringing"},
     Algorithm::two_pairs,
     0.0,
     {{{3.5, 0.6, 0.001, 0.8, 0.0, 0.8},
       {1, 1.0, 0.001, 1.5, 0.0, 0.8},
       {7.1, 0.3, 0.001, 0.5, 0.0, 0.6},
       {2, 0.5, 0.001, 1.0, 0.0, 0.6}}}},
    {{"organ", "four sines side by side at 1/2, 1, 2 and 3"},
     Algorithm::all_heard,
     0.0,
     {{{0.5, 0.8, 0.005, hold, 1, 0.03},
       {1, 1.0, 0.005, hold, 1, 0.03},
       {2, 0.6, 0.005, hold, 1, 0.03},
       {3, 0.4, 0.005, hold, 1, 0.03}}}},
    {{"lead", "two modulators, one with strong feedback, into a pair: nearly a sawtooth"},
     Algorithm::branch,
     0.6,
     {{{1, 0.5, 0.005, hold, 1, 0.05},
       {2, 0.2, 0.005, 0.3, 0.5, 0.05},
       {1, 0.4, 0.005, hold, 1, 0.05},
       {1, 1.0, 0.005, hold, 1, 0.06}}}},
}};

// Before any '@': one sine, on at once and off at once, but for the few
// milliseconds that keep a click away.
const VoiceShape plain{{"plain", "one sine, sustained"},
                       Algorithm::all_heard,
                       0.0,
                       {{off, off, off, {1, 1.0, 0.002, hold, 1, 0.002}}}};

enum class Stage { attack, decay, release, silent };

// The per-sample steps of an operator's envelope.
struct Envelope {
  double attack_step;
  double decay_factor;
  double sustain;
  double release_factor;
};

double halving_factor(double seconds) {
  if (seconds >= hold) return 1;
  return power_of_two(-1.0 / (seconds * synth_sample_rate));
}

Envelope envelope_of(const OperatorShape& shape) {
  return {1.0 / (shape.attack * synth_sample_rate), halving_factor(shape.decay), shape.sustain,
          halving_factor(shape.release)};
}

struct Operator {
  std::uint32_t phase = 0;
  std::uint32_t step = 0;
  double level = 0;
  Stage stage = Stage::silent;
  Envelope envelope{};
  double out = 0;
};

constexpr double silence = 1.0 / 65536;  // below this a released operator stops

// One part's voice, operators and controls.
class PartSynth {
 public:
  void set_voice(int number) { shape_ = number < 0 ? &plain : &voices[number % voices.size()]; }
  void set_volume(std::uint8_t byte) { gain_ = amplitude_of_db(attenuation_db(byte)); }
  void set_pan(std::uint8_t byte) {
    left_ = byte & 128 ? 1.0 : 0.0;
    right_ = byte & 64 ? 1.0 : 0.0;
  }
  void set_bend(int cents) {
    bend_ = cents;
    tune();
  }

  void key_on(int key) {
    key_ = key;
    carriers_ = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      Operator& op = operators_[i];
      op.envelope = envelope_of(shape_->operators[i]);
      op.stage = Stage::attack;
      op.level = 0;
      op.phase = 0;
      op.out = 0;
      if (is_carrier(i)) carriers_ += shape_->operators[i].level;
    }
    feedback_ = 0;
    sounding_ = shape_;
    tune();
  }

  void key_off() {
    for (Operator& op : operators_)
      if (op.stage != Stage::silent) op.stage = Stage::release;
  }

  // Adds `count` samples to the interleaved stereo mix at `mix`.
  void render(float* mix, std::size_t count) {
    if (!active()) return;
    switch (sounding_->algorithm) {
      case Algorithm::chain: return render_with<Algorithm::chain>(mix, count);
      case Algorithm::two_pairs: return render_with<Algorithm::two_pairs>(mix, count);
      case Algorithm::all_heard: return render_with<Algorithm::all_heard>(mix, count);
      case Algorithm::branch: return render_with<Algorithm::branch>(mix, count);
    }
  }

 private:
  bool active() const {
    return std::any_of(operators_.begin(), operators_.end(),
                       [](const Operator& op) { return op.stage != Stage::silent; });
  }

  bool is_carrier(std::size_t i) const {
    switch (shape_->algorithm) {
      case Algorithm::chain:
      case Algorithm::branch: return i == 3;
      case Algorithm::two_pairs: return i == 1 || i == 3;
      case Algorithm::all_heard: return true;
    }
    return false;
  }

  void tune() {
    if (key_ < 0) return;
    double frequency = 440.0 * power_of_two((key_ - 69) / 12.0 + bend_ / 1200.0);
    for (std::size_t i = 0; i < 4; ++i) {
      double cycles = frequency * sounding_->operators[i].ratio / synth_sample_rate;
      // a whole cycle a sample is no step at all: the phase wraps, and the
      // conversion stays inside 32 bits on every machine
      operators_[i].step = static_cast<std::uint32_t>(std::fmod(cycles, 1.0) * 4294967296.0);
    }
  }

  static double step_envelope(Operator& op) {
    switch (op.stage) {
      case Stage::attack:
        op.level += op.envelope.attack_step;
        if (op.level >= 1) {
          op.level = 1;
          op.stage = Stage::decay;
        }
        break;
      case Stage::decay:
        op.level =
            op.envelope.sustain + (op.level - op.envelope.sustain) * op.envelope.decay_factor;
        break;
      case Stage::release:
        op.level *= op.envelope.release_factor;
        if (op.level < silence) {
          op.level = 0;
          op.stage = Stage::silent;
        }
        break;
      case Stage::silent: break;
    }
    return op.level;
  }

  // One operator's output with `modulation` periods added to its phase.
  static double run(Operator& op, double level, double modulation) {
    double envelope = step_envelope(op);
    auto offset = static_cast<std::int32_t>(modulation * sine_size);
    std::uint32_t index =
        ((op.phase >> (32 - sine_bits)) + static_cast<std::uint32_t>(offset)) & (sine_size - 1);
    op.phase += op.step;
    op.out = sine[index] * envelope * level;
    return op.out;
  }

  // the algorithm chosen once for the whole run of samples, not once a sample
  template <Algorithm algorithm>
  void render_with(float* mix, std::size_t count) {
    double scale = gain_ / std::max(carriers_, 1.0);
    double left = scale * left_, right = scale * right_;
    for (std::size_t s = 0; s < count; ++s) {
      double heard = sample<algorithm>();
      mix[2 * s] += static_cast<float>(heard * left);
      mix[2 * s + 1] += static_cast<float>(heard * right);
    }
  }

  template <Algorithm algorithm>
  double sample() {
    const auto& shape = sounding_->operators;
    Operator* op = operators_.data();
    double first = run(op[0], shape[0].level, feedback_ * sounding_->feedback);
    feedback_ = (feedback_ + first) / 2;
    switch (algorithm) {
      case Algorithm::chain: {
        double second = run(op[1], shape[1].level, first);
        double third = run(op[2], shape[2].level, second);
        return run(op[3], shape[3].level, third);
      }
      case Algorithm::two_pairs: {
        double a = run(op[1], shape[1].level, first);
        double third = run(op[2], shape[2].level, 0);
        return a + run(op[3], shape[3].level, third);
      }
      case Algorithm::all_heard:
        return first + run(op[1], shape[1].level, 0) + run(op[2], shape[2].level, 0) +
               run(op[3], shape[3].level, 0);
      case Algorithm::branch: {
        double second = run(op[1], shape[1].level, 0);
        double third = run(op[2], shape[2].level, first + second);
        return run(op[3], shape[3].level, third);
      }
    }
    return 0;
  }

  const VoiceShape* shape_ = &plain;
  const VoiceShape* sounding_ = &plain;  // the voice of the note that sounds
  std::array<Operator, 4> operators_{};
  double feedback_ = 0;
  double carriers_ = 1;
  double gain_ = amplitude_of_db(attenuation_db(6));  // as v15 until a 'v'
  double left_ = 1, right_ = 1;
  int key_ = -1;
  int bend_ = 0;
};

// What happens to a part at a sample: controls, then key-off, then key-on.
struct PartEvent {
  std::size_t sample;
  int order;  // 0 key-off, 1 control, 2 key-on
  const PlayedNote* note;
  const PlayedControl* control;
};

// The sample a tick falls on, through the tempo changes.
std::size_t sample_of(const Timeline& timeline, std::uint64_t tick) {
  return static_cast<std::size_t>(seconds_at(timeline, tick) * synth_sample_rate + 0.5);
}

std::vector<PartEvent> events_of(std::size_t part, const Timeline& timeline) {
  std::vector<PartEvent> events;
  for (const PlayedControl& c : timeline.controls)
    if (c.part == part) events.push_back({sample_of(timeline, c.tick), 1, nullptr, &c});
  for (const PlayedNote& n : timeline.notes) {
    if (n.part != part) continue;
    events.push_back({sample_of(timeline, n.start), 2, &n, nullptr});
    events.push_back({sample_of(timeline, n.start + n.length), 0, &n, nullptr});
  }
  std::stable_sort(events.begin(), events.end(), [](const PartEvent& a, const PartEvent& b) {
    return a.sample != b.sample ? a.sample < b.sample : a.order < b.order;
  });
  return events;
}

void apply(PartSynth& synth, const PartEvent& event) {
  if (event.note) {
    if (event.order == 2) {
      synth.key_on(event.note->key);
    } else {
      synth.key_off();
    }
    return;
  }
  const PlayedControl& c = *event.control;
  switch (c.event) {
    case Event::voice: synth.set_voice(c.value); break;
    case Event::volume: synth.set_volume(c.parameter); break;
    case Event::pan: synth.set_pan(c.parameter); break;
    case Event::bend_up: synth.set_bend(c.value); break;
    case Event::bend_down: synth.set_bend(-c.value); break;
    default: break;  // no sound of their own
  }
}

// The fade-out over a block of `count` frames from frame `start`: a gain for
// each frame from `from` to `to`, and silence after.
void fade(std::vector<float>& mix, std::size_t start, std::size_t count, std::size_t from,
          std::size_t to) {
  for (std::size_t s = std::max(start, from); s < start + count; ++s) {
    float gain =
        s < to ? static_cast<float>(static_cast<double>(to - s) / static_cast<double>(to - from))
               : 0.0f;
    mix[2 * (s - start)] *= gain;
    mix[2 * (s - start) + 1] *= gain;
  }
}

}  // namespace

std::span<const StandInVoice> stand_in_voices() {
  static const std::array<StandInVoice, voices.size()> list = [] {
    std::array<StandInVoice, voices.size()> about{};
    for (std::size_t i = 0; i < voices.size(); ++i) about[i] = voices[i].about;
    return about;
  }();
  return list;
}

std::size_t synthesized_samples(const Timeline& timeline) {
  // a second more than the song, for the last notes' release
  return 2 * (sample_of(timeline, timeline.end) + synth_sample_rate);
}

void synthesize_blocks(const Timeline& timeline, const SampleBlocks& blocks,
                       const std::function<void(double)>& progress, unsigned heard) {
  std::size_t length = synthesized_samples(timeline) / 2;  // in frames
  struct Playing {
    PartSynth synth;
    std::vector<PartEvent> events;
    std::size_t next = 0;
  };
  std::vector<Playing> parts;
  for (std::size_t part = 0; part < part_count; ++part)
    if (heard >> part & 1) parts.push_back({PartSynth{}, events_of(part, timeline)});
  bool fading = timeline.fade_from < timeline.end;
  std::size_t fade_from = sample_of(timeline, timeline.fade_from);
  std::size_t fade_to = sample_of(timeline, timeline.end);
  // a block of a tenth of a second or so: the parts are summed in it in order,
  // as they would be over the whole song
  constexpr std::size_t block = 4096;
  std::vector<float> mix(2 * block);
  std::vector<std::int16_t> samples(2 * block);
  std::size_t last_told = 0;
  for (std::size_t start = 0; start < length; start += block) {
    std::size_t count = std::min(block, length - start);
    std::fill(mix.begin(), mix.end(), 0.0f);
    for (Playing& part : parts) {
      std::size_t at = start;
      for (; part.next < part.events.size() && part.events[part.next].sample < start + count;
           ++part.next) {
        std::size_t sample = std::max(part.events[part.next].sample, at);
        part.synth.render(mix.data() + 2 * (at - start), sample - at);
        at = sample;
        apply(part.synth, part.events[part.next]);
      }
      part.synth.render(mix.data() + 2 * (at - start), start + count - at);
    }
    if (fading) fade(mix, start, count, fade_from, fade_to);
    // each part a tenth of full scale: ten at full volume stay within it
    for (std::size_t i = 0; i < 2 * count; ++i) {
      float scaled = mix[i] * (32767.0f / part_count);
      samples[i] = static_cast<std::int16_t>(std::clamp(scaled, -32767.0f, 32767.0f));
    }
    blocks(std::span<const std::int16_t>(samples.data(), 2 * count));
    if (progress && start + count - last_told >= synth_sample_rate) {
      last_told = start + count;
      progress(static_cast<double>(last_told) / static_cast<double>(length));
    }
  }
  if (progress) progress(1.0);
}

std::vector<std::int16_t> synthesize(const Timeline& timeline,
                                     const std::function<void(double)>& progress, unsigned heard) {
  std::vector<std::int16_t> samples;
  samples.reserve(synthesized_samples(timeline));
  synthesize_blocks(
      timeline,
      [&](std::span<const std::int16_t> block) {
        samples.insert(samples.end(), block.begin(), block.end());
      },
      progress, heard);
  return samples;
}

}  // namespace zqd
