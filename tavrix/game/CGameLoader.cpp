#include "game/CGameLoader.h"

#include "game/CLuaGame.h"

#include <algorithm>
#include <new>

namespace Tavrix {

CGameLoader::CGameLoader(IGameHost& host, IPackage* package) : m_host(host), m_package(package) {}

// Games still alive go with the loader; the runtime is being torn down, so
// the host is not called back.
CGameLoader::~CGameLoader() = default;

bool CGameLoader::createGame(IGame** game) {
    if (!game)
        return false;
    *game = nullptr;
    if (!m_package)
        return false;
    std::unique_ptr<CLuaGame> made(new (std::nothrow) CLuaGame(m_host, m_package));
    if (!made)
        return false;
    m_games.push_back(std::move(made));
    m_host.onGameCreated(m_package);
    *game = m_games.back().get();
    return true;
}

void CGameLoader::destroyGame(IGame* game) {
    if (!game)
        return;
    auto found = std::find_if(m_games.begin(), m_games.end(),
                              [game](const std::unique_ptr<CLuaGame>& made) { return made.get() == game; });
    if (found == m_games.end())
        return;
    (*found)->stop(nullptr);
    m_games.erase(found);
    m_host.onGameDestroyed(m_package);
}

} // namespace Tavrix
