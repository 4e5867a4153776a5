// How fast the in-memory compile runs, in MB/s of source, next to the least
// any compiler must do: look at every byte once, here by counting the line
// feeds. Compare the two in the same run; the machine's speed cancels out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "inputs.hpp"
#include "zqd/compile.hpp"

namespace {

void run_compile(benchmark::State& state, const std::string& source) {
  for (auto _ : state) {
    zqd::Outcome outcome = zqd::compile(source);
    if (!outcome.ok) state.SkipWithError("the benchmark source does not compile");
    benchmark::DoNotOptimize(outcome.song.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

void run_line_count(benchmark::State& state, const std::string& source) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(source.begin(), source.end(), '\n'));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

const std::string typical = zqd::bench::typical_song();
const std::string large = zqd::bench::large_source();
const std::string long_line = zqd::bench::long_line_source();

BENCHMARK_CAPTURE(run_compile, typical, typical);
BENCHMARK_CAPTURE(run_line_count, typical, typical);
BENCHMARK_CAPTURE(run_compile, large, large);
BENCHMARK_CAPTURE(run_line_count, large, large);
BENCHMARK_CAPTURE(run_compile, long_line, long_line);
BENCHMARK_CAPTURE(run_line_count, long_line, long_line);

}  // namespace

BENCHMARK_MAIN();
