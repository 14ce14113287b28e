#pragma once

#include "host/HostState.h"
#include "runtime/IPackage.h"
#include "runtime/IRenderer.h"

#include <functional>

// Creates, reloads and stops the current game. The current game changes only
// while the audio mutex is held, so the audio callback never sees a game half
// made or already gone; compiling and asking for a loader run outside it.
class CGameSession {
public:
    // Builds the package again from the selected project; empty when a
    // package was named on the command line, which reload then keeps.
    using Recompile = std::function<Tavrix::IPackage*()>;

    CGameSession(HostState& state, Tavrix::IRenderer* renderer, Recompile recompile);

    // Takes a game loader for the current package and starts a new game from
    // it; with no loader or no game the tool runs without one.
    void startGame();
    // Stops and destroys the current game, recompiles when there is a
    // project, and starts a new game.
    void reload();
    // Shutdown's half: stops and destroys the current game once the audio
    // device is closed, so no lock is needed.
    void stopGame();

private:
    void destroyCurrentGame();
    void createGame();

    HostState& m_state;
    Tavrix::IRenderer* m_renderer;
    Recompile m_recompile;
};
