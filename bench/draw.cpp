// CPU cost of CRendererGL::draw, and proof that it allocates nothing: every
// operator new in the process is counted while draws run.
#include "AllocationCounter.h"
#include "render/CRendererGL.h"
#include "tests/render/RenderFakes.h"

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t kWhite = 0xffffffffu;

// A hidden window with a current context, shared by every benchmark.
class CBenchContext {
public:
    // Each failed step returns early with m_ready still false; the destructor releases only what
    // was created.
    CBenchContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return;
        m_window = SDL_CreateWindow("draw bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_window == nullptr)
            return;
        m_context = SDL_GL_CreateContext(m_window);
        m_ready = m_context != nullptr && glewInit() == GLEW_OK;
    }
    ~CBenchContext() {
        if (m_context != nullptr)
            SDL_GL_DeleteContext(m_context);
        if (m_window != nullptr)
            SDL_DestroyWindow(m_window);
        // Runs even when SDL_Init failed.
        SDL_Quit();
    }
    bool isReady() const { return m_ready; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_ready = false;
};

// Built on the first benchmark's call and kept for the rest of the process.
CBenchContext& benchContext() {
    static CBenchContext context;
    return context;
}

// Draws the list until the benchmark stops, after one warm-up draw that
// lets the driver compile and allocate what it keeps. Only draw is timed:
// waiting for the GPU between draws keeps the driver's queue short.
void runDraws(benchmark::State& state, CRendererGL& renderer, CFakeRenderList& list) {
    // The warm-up draw and its glFinish come before the baseline count, so what the driver sets up
    // once is not charged to the loop.
    renderer.draw(&list);
    glFinish();
    const long long probe = BenchSupport::allocationCount().load();
    // A known allocation must move the counter; if it does not, the replaced operator new is not
    // the one in use and a zero result would prove nothing.
    int* counted = new int(0);
    benchmark::DoNotOptimize(counted);
    delete counted;
    if (BenchSupport::allocationCount().load() == probe) {
        state.SkipWithError("operator new is not counted");
        return;
    }
    // Counted after the probe, so the probe's own allocation is excluded.
    const long long before = BenchSupport::allocationCount().load();
    for (auto _ : state) {
        renderer.draw(&list);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    const long long allocations = BenchSupport::allocationCount().load() - before;
    // The average over all iterations: 0 allocations in 5000 draws gives 0, and a single
    // allocation in those draws gives 0.0002.
    state.counters["allocations_per_draw"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["batches"] = list.getNumBatches();
}

void drawQuadsInOneBatch(benchmark::State& state) {
    if (!benchContext().isReady()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    CRendererGL renderer;
    renderer.resize(1280, 720);
    CFakeRenderList list;
    // 10,000 quads on a 100-by-100 grid, 4 px apart across and 3 px down, each 3 by 2, so none
    // overlap.
    for (int i = 0; i < 10000; ++i) {
        const float x = static_cast<float>(i % 100) * 4.0f;
        const float y = static_cast<float>(i / 100) * 3.0f;
        list.addQuad(x, y, x + 3.0f, y + 2.0f, kWhite, {});
    }
    list.mergeBatches();
    runDraws(state, renderer, list);
}

void drawAlternatingBatches(benchmark::State& state) {
    if (!benchContext().isReady()) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    CRendererGL renderer;
    renderer.resize(1280, 720);
    CFakeImage first(1, 16, 16, 0xff0000ffu);
    CFakeImage second(2, 16, 16, 0xffff0000u);
    // Both textures are acquired before the list is built and released only after the draws.
    Tavrix::ITexture* textures[] = {renderer.acquireTexture(nullptr, &first),
                                    renderer.acquireTexture(nullptr, &second)};
    CFakeRenderList list;
    for (int i = 0; i < 1000; ++i) {
        const float x = static_cast<float>(i % 40) * 10.0f;
        const float y = static_cast<float>(i / 40) * 12.0f;
        // The state alternates quad by quad: i = 0 gives CRenderState(0, 1), i = 1 gives
        // CRenderState(1, 2).
        list.addQuad(x, y, x + 8.0f, y + 8.0f, kWhite,
                     Tavrix::CRenderState(i % 2, static_cast<uint32_t>(1 + i % 2)));
    }
    runDraws(state, renderer, list);
    for (Tavrix::ITexture* texture : textures)
        renderer.releaseTexture(nullptr, texture);
}

} // namespace

BENCHMARK(drawQuadsInOneBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawAlternatingBatches)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
