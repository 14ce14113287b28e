/*
 * Starts, reloads and stops the game the host runs, keeping currentLoader and currentGame in the
 * shared HostState. Creating or destroying the game runs under the audio mutex, which the audio
 * callback also takes to reach the current game's mixer. A reload destroys the game, may swap the
 * package through the recompile callback, and then starts again through the same path as the first
 * start.
 */
#include "host/GameSession.h"

#include <utility>

namespace {

// Holds the audio mutex for a scope. Without an audio device (tests, or
// before it opens) there is no mutex and nothing to exclude.
class CAudioLock {
public:
    explicit CAudioLock(SDL_mutex* mutex) : m_mutex(mutex) {
        if (m_mutex != nullptr)
            SDL_LockMutex(m_mutex);
    }
    ~CAudioLock() {
        if (m_mutex != nullptr)
            SDL_UnlockMutex(m_mutex);
    }
    CAudioLock(const CAudioLock&) = delete;
    CAudioLock& operator=(const CAudioLock&) = delete;

private:
    SDL_mutex* m_mutex;
};

} // namespace

CGameSession::CGameSession(HostState& state, Tavrix::IRenderer* renderer, Recompile recompile)
    : m_state(state), m_renderer(renderer), m_recompile(std::move(recompile)) {}

void CGameSession::startGame() {
    // The loader is looked up outside the lock; only the game itself is shared with the audio
    // thread.
    m_state.currentLoader =
        m_state.runtime != nullptr ? m_state.runtime->getGameLoader(m_state.currentPackage) : nullptr;
    CAudioLock lock(m_state.audioMutex);
    createGame();
}

void CGameSession::reload() {
    {
        // The lock ends at the brace, so the audio callback can run again while the recompile
        // takes place.
        CAudioLock lock(m_state.audioMutex);
        destroyCurrentGame();
    }
    if (m_recompile)
        m_state.currentPackage = m_recompile();
    startGame();
}

void CGameSession::stopGame() {
    destroyCurrentGame();
}

void CGameSession::destroyCurrentGame() {
    if (m_state.currentGame == nullptr)
        return;
    m_state.currentGame->stop(m_renderer);
    // Without a loader the game is stopped but not destroyed; only the pointer is cleared.
    if (m_state.currentLoader != nullptr)
        m_state.currentLoader->destroyGame(m_state.currentGame);
    m_state.currentGame = nullptr;
}

void CGameSession::createGame() {
    Tavrix::IGameLoader* loader = m_state.currentLoader;
    if (loader == nullptr)
        return;
    Tavrix::IGame* game = nullptr;
    // On failure, or when no game is returned, currentGame is left untouched.
    if (!loader->createGame(&game) || game == nullptr)
        return;
    game->setRenderer(m_renderer);
    game->setAudioConfig(&m_state.audioConfig);
    game->start();
    // The game is published last, after start, so the audio thread only sees a game that has been
    // started.
    m_state.currentGame = game;
}
