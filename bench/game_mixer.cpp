#include "game/CSoundMixer.h"
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Tavrix;

// 64 voices at once, half 8-bit mono at 22,050 Hz (resampled), half 16-bit
// stereo at 44,100 Hz, all looping with assorted pans, into 512-frame
// buffers at 44,100 Hz. "budget_pct" is the share of the buffer's duration
// (11.6 ms) one mix() takes, in percent of CPU time; "allocs" counts
// allocations inside mix().
static void BM_Mix64Voices(benchmark::State& state) {
    std::vector<int8_t> narrow(22050);
    std::vector<int16_t> wide(44100 * 2);
    for (size_t i = 0; i < narrow.size(); ++i)
        narrow[i] = static_cast<int8_t>(100 * std::sin(i * 0.05));
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<int16_t>(20000 * std::sin(i * 0.01));

    CSoundMixer mixer;
    CAudioConfig config; // 44,100 Hz, 512 frames, 64 voices
    mixer.configure(config);
    for (int voice = 0; voice < 64; ++voice) {
        CSoundSource source;
        if (voice % 2) {
            source = {reinterpret_cast<const uint8_t*>(narrow.data()), 22050, 1, 8, 22050};
        } else {
            source = {reinterpret_cast<const uint8_t*>(wide.data()), 44100, 2, 16, 44100};
        }
        mixer.play(source, 0.2f, (voice % 9) / 4.0f - 1.0f, true);
    }
    mixer.mix(); // takes the queued voices
    if (mixer.getActiveVoiceCount() != 64)
        state.SkipWithError("not every voice started");

    const long long allocationsBefore = BenchSupport::allocationCount().load();
    for (auto _ : state) {
        mixer.mix();
        benchmark::DoNotOptimize(mixer.getBuffer());
    }
    const long long allocations = BenchSupport::allocationCount().load() - allocationsBefore;
    const double bufferSeconds = 512.0 / 44100.0;
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["budget_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * bufferSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix64Voices)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
