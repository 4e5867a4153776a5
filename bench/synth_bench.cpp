// How much faster than real time the synthesizer renders a ten-part song, on
// one core: the "realtime" counter is seconds of sound per second of work.
#include <benchmark/benchmark.h>

#include "inputs.hpp"
#include "zqd/compile.hpp"
#include "zqd/playback.hpp"
#include "zqd/song.hpp"
#include "zqd/synth.hpp"

namespace {

void render_ten_parts(benchmark::State& state) {
  zqd::Outcome outcome = zqd::compile(zqd::bench::ten_part_song());
  zqd::ReadResult read = zqd::read_song(outcome.song);
  if (!outcome.ok || !read.ok) {
    state.SkipWithError("the benchmark song does not compile");
    return;
  }
  zqd::Timeline timeline = zqd::play(read.song);
  double seconds = zqd::seconds_at(timeline, timeline.end);
  for (auto _ : state) {
    std::vector<std::int16_t> samples = zqd::synthesize(timeline);
    benchmark::DoNotOptimize(samples.data());
  }
  state.counters["audio_s"] = seconds;
  state.counters["realtime"] =
      benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(render_ten_parts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
