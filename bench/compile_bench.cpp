// How fast a song compiles, next to a reference that does the least any
// ten-pass compiler must: read every character of the MML once per part.
// Compare the two in the same run; the machine's speed cancels out.
#include <benchmark/benchmark.h>

#include <string>

#include "driver/compile.hpp"
#include "text/source_text.hpp"

namespace {

// A full-sized song: ten parts of busy MML, with comments between, for a
// song file of about 60 KiB (the header's offsets reach 64 KiB).
const std::string& large_source() {
  static const std::string source = [] {
    std::string s = "Benchmark\n200\n";
    for (int bar = 0; bar < 100; ++bar) {
      s += "; bar " + std::to_string(bar) + "\n";
      for (char part = 'A'; part <= 'J'; ++part) {
        s += part;
        s += " o4 l8 v12 @3 [ c d e+ f g a- b >c< ]2 r4 c%30 &16. !-5 p2 t150 *1 L\n";
      }
    }
    return s;
  }();
  return source;
}

void BM_Compile(benchmark::State& state) {
  const std::string& source = large_source();
  for (auto _ : state) {
    zqd::Outcome outcome = zqd::compile(source);
    if (!outcome.ok) state.SkipWithError("the benchmark source does not compile");
    benchmark::DoNotOptimize(outcome.song.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_Compile);

void BM_TenPassReference(benchmark::State& state) {
  const std::string& source = large_source();
  for (auto _ : state) {
    zqd::text::SourceText text(source);
    unsigned sum = 0;
    for (int pass = 0; pass < 10; ++pass) {
      for (std::size_t i = 2; i < text.line_count(); ++i) {
        for (char c : text.line(i)) sum += static_cast<unsigned char>(c);
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_TenPassReference);

}  // namespace

BENCHMARK_MAIN();
