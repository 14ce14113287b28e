/*
 * Tests how CGameSession starts, reloads and stops a game through the runtime, its loader and the
 * game, using fakes that append each call to one shared log. Each entry also records whether the
 * audio mutex was held at that moment, so the expected strings pin down both the call order and
 * which calls run under the lock. Packages and the renderer are made-up pointer values that the
 * fakes only store and compare.
 */
#include "host/GameSession.h"
#include "LoopFakes.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <thread>

namespace {

// Whether another thread holds the mutex (SDL mutexes are recursive, so only
// another thread can tell).
bool isHeld(SDL_mutex* mutex) {
    bool held = false;
    std::thread probe([&] {
        // SDL_TryLockMutex reports SDL_MUTEX_TIMEDOUT when the lock is taken elsewhere; if the
        // probe got it instead, it must release it, or the mutex would stay locked by a finished
        // thread.
        held = SDL_TryLockMutex(mutex) == SDL_MUTEX_TIMEDOUT;
        if (!held)
            SDL_UnlockMutex(mutex);
    });
    probe.join();
    return held;
}

// Every call is logged with '+' when the audio mutex was held, '-' if not.
struct CallLog {
    SDL_mutex* mutex = nullptr;
    std::string text;
    void add(const char* call) {
        text += call;
        // With no mutex every call logs '-'.
        text += mutex != nullptr && isHeld(mutex) ? '+' : '-';
        text += ' ';
    }
};

class CSessionGame : public CFakeGame {
public:
    CallLog* calls = nullptr;
    Tavrix::IRenderer* renderer = nullptr;
    const Tavrix::CAudioConfig* audioConfig = nullptr;
    Tavrix::IRenderer* stoppedWith = nullptr;

    void setRenderer(Tavrix::IRenderer* value) override {
        calls->add("setRenderer");
        renderer = value;
    }
    void setAudioConfig(const Tavrix::CAudioConfig* config) override {
        calls->add("setAudioConfig");
        audioConfig = config;
    }
    void start() override { calls->add("start"); }
    void stop(Tavrix::IRenderer* value) override {
        calls->add("stop");
        stoppedWith = value;
    }
};

class CFakeLoader : public Tavrix::IGameLoader {
public:
    CallLog* calls = nullptr;
    bool succeed = true;
    CSessionGame games[4];
    int made = 0;
    Tavrix::IGame* destroyed = nullptr;

    bool createGame(Tavrix::IGame** game) override {
        calls->add("createGame");
        // At most four games come from the fixed array; the fifth call, or any call while succeed
        // is false, reports failure and leaves *game untouched.
        if (!succeed || made == 4)
            return false;
        // Hands the shared log to the game before giving it out, so its calls are logged too.
        games[made].calls = calls;
        *game = &games[made++];
        return true;
    }
    void destroyGame(Tavrix::IGame* game) override {
        calls->add("destroyGame");
        destroyed = game;
    }
};

class CFakeRuntime : public Tavrix::IRuntime {
public:
    CallLog* calls = nullptr;
    Tavrix::IGameLoader* loader = nullptr;
    Tavrix::IPackage* askedFor = nullptr;

    Tavrix::IGameLoader* getGameLoader(Tavrix::IPackage* package) override {
        calls->add("getGameLoader");
        askedFor = package;
        // A null package yields no loader, which is how these tests make the session run without
        // one.
        return package != nullptr ? loader : nullptr;
    }
    bool init(Tavrix::IRuntimeEnvironment*) override { return true; }
    Tavrix::IPackageManager* getPackageManager() override { return nullptr; }
    Tavrix::IRuntimeEnvironment* getEnvironment() override { return nullptr; }
    const char* getVersion() const override { return ""; }
    Tavrix::IMetaData* createMetaData() override { return nullptr; }
    void releaseMetaData(Tavrix::IMetaData*) override {}
    Tavrix::IAsset* findAsset(const Tavrix::CGUID&) override { return nullptr; }
    uint32_t getLivePackageCount() const override { return 0; }
};

Tavrix::IPackage* packageNumber(uintptr_t n) {
    // Scaled by 64 so each number gives a distinct, non-null pointer value: packageNumber(2) is
    // 128.
    return reinterpret_cast<Tavrix::IPackage*>(n * 64);
}

class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_calls.mutex = SDL_CreateMutex();
        // One mutex serves as both the session's audio mutex and the one CallLog probes, so '+'
        // means the session held the audio lock.
        m_state.audioMutex = m_calls.mutex;
        m_state.runtime = &m_runtime;
        m_state.currentPackage = packageNumber(1);
        m_runtime.calls = &m_calls;
        m_runtime.loader = &m_loader;
        m_loader.calls = &m_calls;
    }
    void TearDown() override { SDL_DestroyMutex(m_calls.mutex); }

    CGameSession session(CGameSession::Recompile recompile = nullptr) {
        return CGameSession(m_state, m_renderer, std::move(recompile));
    }

    CallLog m_calls;
    HostState m_state;
    CFakeRuntime m_runtime;
    CFakeLoader m_loader;
    // Any distinct address will do; the fakes only store and compare the renderer.
    Tavrix::IRenderer* m_renderer = reinterpret_cast<Tavrix::IRenderer*>(&m_loader);
};

TEST_F(GameSessionTest, StartMakesAGameUnderTheAudioMutex) {
    CGameSession game = session();
    game.startGame();
    // The runtime is asked for the loader before the mutex is taken; creating, configuring and
    // starting the game all happen inside it.
    EXPECT_EQ(m_calls.text, "getGameLoader- createGame+ setRenderer+ setAudioConfig+ start+ ");
    EXPECT_EQ(m_state.currentLoader, &m_loader);
    ASSERT_EQ(m_state.currentGame, &m_loader.games[0]);
    EXPECT_EQ(m_loader.games[0].renderer, m_renderer);
    EXPECT_EQ(m_loader.games[0].audioConfig, &m_state.audioConfig);
    EXPECT_FALSE(isHeld(m_state.audioMutex));
}

TEST_F(GameSessionTest, WithoutALoaderOrAGameTheToolRunsWithout) {
    CGameSession game = session();
    m_loader.succeed = false;
    game.startGame();
    EXPECT_EQ(m_state.currentGame, nullptr);

    m_state.currentPackage = nullptr;
    game.startGame();
    EXPECT_EQ(m_state.currentLoader, nullptr);
    EXPECT_EQ(m_state.currentGame, nullptr);
    // With no package the runtime returns no loader, so no createGame follows.
    EXPECT_EQ(m_calls.text, "getGameLoader- createGame+ getGameLoader- ");
}

// A named package is reloaded as it is; a project is compiled again first,
// outside the mutex, so audio is never blocked for a whole compilation.
TEST_F(GameSessionTest, ReloadOfAPackageKeepsIt) {
    CGameSession game = session();
    game.startGame();
    m_calls.text.clear();
    game.reload();
    EXPECT_EQ(m_calls.text,
              "stop+ destroyGame+ getGameLoader- createGame+ setRenderer+ setAudioConfig+ start+ ");
    EXPECT_EQ(m_loader.games[0].stoppedWith, m_renderer);
    EXPECT_EQ(m_loader.destroyed, &m_loader.games[0]);
    // Without a recompile callback the session asks again for the same package, number 1.
    EXPECT_EQ(m_runtime.askedFor, packageNumber(1));
    EXPECT_EQ(m_state.currentGame, &m_loader.games[1]);
}

TEST_F(GameSessionTest, ReloadOfAProjectCompilesItAgain) {
    CGameSession game = session([this] {
        m_calls.add("compile");
        return packageNumber(2);
    });
    game.startGame();
    m_calls.text.clear();
    game.reload();
    EXPECT_EQ(m_calls.text,
              "stop+ destroyGame+ compile- getGameLoader- createGame+ setRenderer+ setAudioConfig+ start+ ");
    EXPECT_EQ(m_state.currentPackage, packageNumber(2));
    EXPECT_EQ(m_runtime.askedFor, packageNumber(2));
}

// A failed compilation leaves no game and no loader; the next reload that
// compiles starts one again.
TEST_F(GameSessionTest, FailedCompilationLeavesNoGameUntilTheNextReload) {
    Tavrix::IPackage* next = nullptr;
    CGameSession game = session([&next] { return next; });
    game.startGame();
    game.reload();
    EXPECT_EQ(m_state.currentGame, nullptr);
    EXPECT_EQ(m_state.currentLoader, nullptr);

    m_calls.text.clear();
    game.reload(); // no game to stop
    // The recompile callback logs nothing here, so only the loader request shows; with no game, no
    // stop or destroy runs.
    EXPECT_EQ(m_calls.text, "getGameLoader- ");

    next = packageNumber(3);
    game.reload();
    // games[0] went to the first start, so the next game made is games[1].
    EXPECT_EQ(m_state.currentGame, &m_loader.games[1]);
}

TEST_F(GameSessionTest, StopGameStopsAndDestroysOnce) {
    CGameSession game = session();
    game.startGame();
    m_state.audioMutex = nullptr; // the device and its mutex are gone by now
    m_calls.text.clear();
    game.stopGame();
    game.stopGame();
    // The second stopGame logs nothing, and with no audio mutex in the state neither call runs
    // under the lock.
    EXPECT_EQ(m_calls.text, "stop- destroyGame- ");
    EXPECT_EQ(m_state.currentGame, nullptr);
}

} // namespace
