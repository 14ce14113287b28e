/*
 * Test fixtures that stand up one Lua game the way the host does. A fake package holds main.lua
 * and any assets a test adds, a recording host counts create and destroy notifications and keeps
 * every log line, and a recording renderer captures each drawn list. The loader is built from the
 * host and the package. The required order is: construct with the main script, add assets to the
 * package, then start, then any number of ticks and renders, then destroy, which the destructor
 * also runs.
 */
#pragma once

#include "FakePackage.h"
#include "IGameHost.h"
#include "RecordingRenderer.h"
#include "game/CGameLoader.h"
#include "game/CLuaGame.h"

#include <string>
#include <vector>

namespace GameTest {

struct LogLine {
    std::string text;
    Tavrix::ELogLevel level;
};

// Acts as both host and logger: getLogger returns this object, so every line the game logs ends up
// in lines, in arrival order.
class RecordingHost : public Tavrix::IGameHost, public Tavrix::ILogger {
public:
    Tavrix::ILogger* getLogger() override { return this; }
    void onGameCreated(Tavrix::IPackage*) override { ++created; }
    void onGameDestroyed(Tavrix::IPackage*) override { ++destroyed; }
    void log(const char* text, Tavrix::ELogLevel level) override { lines.push_back({text, level}); }

    // Filters lines by level and keeps their order; the result is empty when nothing was logged at
    // that level.
    std::vector<std::string> linesOf(Tavrix::ELogLevel level) const {
        std::vector<std::string> found;
        for (const LogLine& line : lines)
            if (line.level == level)
                found.push_back(line.text);
        return found;
    }

    // Counts of host notifications, compared against the number of createGame and destroyGame
    // calls that took effect.
    int created = 0;
    int destroyed = 0;
    std::vector<LogLine> lines;
};

// A package, a loader and one game, wired as the host wires them.
class GameHarness {
public:
    explicit GameHarness(const std::string& mainScript) { package.addScript("main.lua", mainScript); }
    ~GameHarness() { destroy(); }

    // A budget of zero or less leaves the game's own default budget in place. The cast relies on
    // the loader only making CLuaGame instances. Renderer and audio config are set before start so
    // the script's start code already runs with them.
    Tavrix::CLuaGame& start(int instructionBudget = 0) {
        Tavrix::IGame* made = nullptr;
        loader.createGame(&made);
        game = static_cast<Tavrix::CLuaGame*>(made);
        if (instructionBudget > 0)
            game->setInstructionBudget(instructionBudget);
        game->setRenderer(&renderer);
        Tavrix::CAudioConfig config;
        game->setAudioConfig(&config);
        game->start();
        return *game;
    }

    // One tick as the main loop runs it: the events, then update.
    void tick(const std::vector<Tavrix::CInputEvent>& events = {}) {
        for (const Tavrix::CInputEvent& event : events)
            game->handleInputEvent(event);
        // Time advances by a fixed 1/60 per tick, so the first update sees about 0.0167 and the
        // second about 0.0333, whatever the wall clock does.
        time += 1.0f / 60.0f;
        game->update(time);
    }

    // Draws at a fixed 400 x 300 size, so every test sees the same frame size.
    void render() { game->render(&renderer, Tavrix::CVec2(400.0f, 300.0f), 0); }

    // Clearing game makes a second call, including the one from the destructor, do nothing.
    void destroy() {
        if (!game)
            return;
        game->stop(&renderer);
        loader.destroyGame(game);
        game = nullptr;
    }

    std::vector<std::string> errors() const { return host.linesOf(Tavrix::eLogLevel_Error); }
    std::vector<std::string> messages() const { return host.linesOf(Tavrix::eLogLevel_Message); }

    FakePackage package;
    RecordingHost host;
    RecordingRenderer renderer;
    // Members are initialised in declaration order, so host and package already exist when the
    // loader takes them.
    Tavrix::CGameLoader loader{host, &package};
    Tavrix::CLuaGame* game = nullptr;
    float time = 0.0f;
};

} // namespace GameTest
