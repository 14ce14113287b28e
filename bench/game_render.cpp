/*
 * Measures how long one frame of a Lua script drawing 10,000 sprites takes through the game
 * loader, with both the host and the renderer faked so nothing reaches the screen or the log. The
 * fake package supplies the script and a 16x16 image; the loader creates the game, which is
 * started, given the counting renderer and rendered once to warm up. Only render calls are timed,
 * and allocations are counted around them. Any error logged or an empty vertex total marks the run
 * as failed.
 */
#include "FakePackage.h"
#include "IGameHost.h"
#include "game/CGameLoader.h"
#include "game/CLuaGame.h"
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

using namespace Tavrix;

namespace {

class NullHost : public IGameHost, public ILogger {
public:
    ILogger* getLogger() override { return this; }
    void onGameCreated(IPackage*) override {}
    void onGameDestroyed(IPackage*) override {}
    // Only error-level messages are counted; a nonzero total fails the run.
    void log(const char*, ELogLevel level) override { errors += level == eLogLevel_Error ? 1 : 0; }
    int errors = 0;
};

// Takes lists and textures without drawing: the cost left is the game's.
class CountingRenderer : public IRenderer, public ITextureProvider {
public:
    // Sums the vertices of every list handed over, so a total of zero shows the script drew
    // nothing.
    void draw(IRenderList* list) override { vertices += list->getRenderBuffer()->getVertexCount(); }
    ITextureProvider* getTextureProvider() override { return this; }
    // No GPU texture is made; the game gets nullptr for every image.
    ITexture* acquireTexture(const void*, IImage*) override { return nullptr; }
    void releaseTexture(const void*, ITexture*) override {}
    long long vertices = 0;
};

const char* kSpriteScript = R"(
    local sprite = tavrix.image("sprite")
    local frame = 0
    function update() frame = frame + 1 end
    function render()
        for i = 0, 9999 do
            local x = (i * 7 + frame) % 400
            local y = (i * 13) % 300
            tavrix.draw(sprite, x, y, i * 0.01, 1, 1, 8, 8)
        end
    end)";

} // namespace

// One frame of a script drawing 10,000 rotated sprites; items are sprites,
// so the rate shown is sprites per second. "allocs" counts C++ allocations
// per frame once warm.
static void BM_Render10000Sprites(benchmark::State& state) {
    GameTest::FakePackage package;
    package.addScript("main.lua", kSpriteScript);
    package.addImage("sprite.tex", 16, 16);
    NullHost host;
    CountingRenderer renderer;
    CGameLoader loader(host, &package);
    IGame* game = nullptr;
    loader.createGame(&game);
    game->setRenderer(&renderer);
    game->start();
    // One untimed frame first, so buffers that grow on first use do not count as allocations in
    // the loop.
    game->render(&renderer, CVec2(400, 300), 0); // warm the buffers

    const long long allocationsBefore = BenchSupport::allocationCount().load();
    for (auto _ : state)
        game->render(&renderer, CVec2(400, 300), 0);
    const long long allocations = BenchSupport::allocationCount().load() - allocationsBefore;

    if (host.errors || renderer.vertices == 0)
        state.SkipWithError("the script did not draw");
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // A rate flag divides by elapsed seconds and kInvert flips the result: 10 frames in 0.05 s
    // give 0.05e9 / 100000 = 500 ns per sprite.
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000 / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The game is stopped with the renderer before the loader destroys it.
    game->stop(&renderer);
    loader.destroyGame(game);
}
BENCHMARK(BM_Render10000Sprites)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
