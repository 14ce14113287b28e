// Reloads a project hundreds of times while SDL's audio thread mixes the
// running game, as holding R does. Run under ThreadSanitizer in CI: every
// change of the current game must happen under the audio mutex, and the
// mixer must never see a game or a sound that is gone.
#include "env/NativeEnv.h"
#include "host/AudioOutput.h"
#include "host/GameSession.h"
#include "host/HostState.h"
#include "project/CProject.h"
#include "runtime/Tavrix.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A renderer without GL: the game's textures and lists go nowhere.
class NullTexture : public Tavrix::ITexture {
public:
    explicit NullTexture(uint16_t id) : m_id(id) {}
    int getWidth() const override { return 1; }
    int getHeight() const override { return 1; }
    uint16_t getID() const override { return m_id; }

private:
    uint16_t m_id;
};

// Counts draw calls and textures handed out, so the test can check that every texture acquired
// across reloads is released again.
class NullRenderer : public Tavrix::IRenderer, public Tavrix::ITextureProvider {
public:
    void draw(Tavrix::IRenderList*) override { ++drawCalls; }
    Tavrix::ITextureProvider* getTextureProvider() override { return this; }
    Tavrix::ITexture* acquireTexture(const void*, Tavrix::IImage* image) override {
        ++liveTextures;
        // The image's id is truncated to 16 bits to fit the texture's id.
        return new NullTexture(static_cast<uint16_t>(image->getID()));
    }
    void releaseTexture(const void*, Tavrix::ITexture* texture) override {
        // Releasing null is a no-op and leaves the count untouched.
        if (texture == nullptr)
            return;
        --liveTextures;
        delete texture;
    }

    int drawCalls = 0;
    int liveTextures = 0;
};

void writeFile(const fs::path& path, const std::string& bytes) {
    // Parent folders are created first so nested project paths can be written; the temporary
    // stream is flushed when it is destroyed at the end of the statement.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// One second of a 16-bit mono square wave at 22,050 Hz.
std::string squareWaveWav() {
    const uint32_t frames = 22050;
    // With 2 bytes per frame, the data chunk is 22050 * 2 = 44100 bytes.
    const uint32_t dataSize = frames * 2;
    std::string wav = "RIFF";
    auto put32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav += char(v >> (8 * i));
    };
    auto put16 = [&wav](uint16_t v) {
        wav += char(v);
        wav += char(v >> 8);
    };
    // The RIFF size is the file minus its first 8 bytes: 4 for WAVE, 24 for the fmt chunk, 8 for
    // the data header, then the samples.
    put32(36 + dataSize);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);     // PCM
    put16(1);     // mono
    put32(22050); // rate
    put32(44100); // bytes per second
    put16(2);     // block align
    put16(16);    // bits
    wav += "data";
    put32(dataSize);
    for (uint32_t i = 0; i < frames; ++i)
        put16((i / 50) % 2 ? 8000 : static_cast<uint16_t>(-8000));
    return wav;
}

// Keeps sounds playing across every reload: one started from start(), another from update on every
// even tick, and a rectangle drawn so render issues a list.
const char* kScript = R"(
local hum = tavrix.sound("hum")
function start() tavrix.play(hum, 0.5, 0, true) end
function update(time, dt)
    if tavrix.ticks() % 2 == 0 then tavrix.play(hum, 0.2, -0.5) end
end
function render() tavrix.rect("fill", 0, 0, 10, 10) end
)";

class ReloadStressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named by process id so parallel runs do not collide.
        m_folder = fs::temp_directory_path() / ("tavrix-stress-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_previous = fs::current_path();
        // Relative paths such as projects/hum resolve inside the temporary folder from here on;
        // TearDown restores the old directory before deleting it.
        fs::current_path(m_folder);
        writeFile("projects/hum/main.lua", kScript);
        writeFile("projects/hum/hum.wav", squareWaveWav());

        // These variables must be set before SDL_Init; the disk driver writes mixed audio to
        // /dev/null, so no audio hardware is needed.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1); // ask for buffers as fast as possible
        ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO)) << SDL_GetError();
    }

    void TearDown() override {
        SDL_Quit();
        fs::current_path(m_previous);
        fs::remove_all(m_folder);
    }

    fs::path m_folder;
    fs::path m_previous;
};

TEST_F(ReloadStressTest, ManyReloadsWhileTheAudioThreadMixes) {
    HostState state;
    state.environment = std::make_shared<NativeEnv>();
    auto project = std::make_shared<CProject>("projects/hum/hum.mproject", "projects/hum");
    project->setMetaData("name", Tavrix::CVariant(Tavrix::CString("hum")));
    project->addAsset(Tavrix::eAssetType_Sound, "hum", "hum.wav");
    project->addAsset(Tavrix::eAssetType_Code, "main", "main.lua");
    state.project = project;

    ASSERT_TRUE(Tavrix::create(&state.runtime));
    ASSERT_TRUE(state.runtime->init(state.environment.get()));
    // The search path "." is the temporary folder, since the working directory was changed in
    // SetUp.
    state.runtime->getPackageManager()->addSearchPath(".");
    state.runtime->getPackageManager()->scanPackages();
    state.currentPackage = project->compile(state.runtime);
    ASSERT_NE(nullptr, state.currentPackage);

    ASSERT_EQ(0, openAudioDevice(state));
    NullRenderer renderer;
    // Each reload rebuilds the package by compiling the project again through this callback.
    CGameSession session(state, &renderer, [&state]() { return state.project->compile(state.runtime); });
    session.startGame();
    ASSERT_NE(nullptr, state.currentGame);

    const int kReloads = 200;
    uint32_t mostPackages = 0;
    float time = 0.0f;
    for (int reload = 0; reload < kReloads; ++reload) {
        // Three updates at 60 Hz per reload advance the ticks, so the even-tick plays in the
        // script fire between reloads.
        for (int tick = 0; tick < 3; ++tick) {
            time += 1.0f / 60.0f;
            if (state.currentGame != nullptr)
                state.currentGame->update(time);
        }
        if (state.currentGame != nullptr)
            state.currentGame->render(&renderer, Tavrix::CVec2(400, 300), 0);
        session.reload();
        ASSERT_NE(nullptr, state.currentGame) << "reload " << reload;
        // The peak count of live packages over all reloads is kept for the check at the end.
        mostPackages = std::max(mostPackages, state.runtime->getLivePackageCount());
    }

    // The audio device is closed first and the game stopped next, so the texture count is checked
    // only after both.
    closeAudioDevice(state);
    session.stopGame();
    EXPECT_EQ(0, renderer.liveTextures);
    // Superseded packages are freed: memory stays flat however often R is held.
    EXPECT_LE(mostPackages, 2u);
    // The runtime is destroyed last, after the session has stopped the game that used it.
    Tavrix::destroy(state.runtime);
}

} // namespace
