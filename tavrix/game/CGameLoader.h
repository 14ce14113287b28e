#pragma once

#include "IGameHost.h"
#include "runtime/IGameLoader.h"
#include "runtime/IPackage.h"

#include <memory>
#include <vector>

namespace Tavrix {

class CLuaGame;

// Makes games of one package that holds "main.lua". One loader per package;
// the runtime owns it and frees it with the package.
class CGameLoader : public IGameLoader {
public:
    CGameLoader(IGameHost& host, IPackage* package);
    virtual ~CGameLoader();

    bool createGame(IGame** game) override;
    // Ignores null and games this loader did not make.
    void destroyGame(IGame* game) override;

    IPackage* getPackage() const { return m_package; }
    size_t getGameCount() const { return m_games.size(); }

private:
    IGameHost& m_host;
    IPackage* m_package;
    std::vector<std::unique_ptr<CLuaGame>> m_games;
};

} // namespace Tavrix
