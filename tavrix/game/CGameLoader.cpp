#include "game/CGameLoader.h"

// Stand-in until the Lua game lands: makes no games.
namespace Tavrix {

CGameLoader::CGameLoader(IGameHost& host, IPackage* package) : m_host(host), m_package(package) {}
CGameLoader::~CGameLoader() = default;

bool CGameLoader::createGame(IGame** game) {
    if (game)
        *game = nullptr;
    return false;
}

void CGameLoader::destroyGame(IGame*) {}

} // namespace Tavrix
