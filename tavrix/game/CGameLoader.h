#pragma once

#include "IGameHost.h"
#include "runtime/IGameLoader.h"
#include "runtime/IPackage.h"

namespace Tavrix {

// Makes games of one package that holds "main.lua". One loader per package;
// the runtime owns it and frees it with the package.
class CGameLoader : public IGameLoader {
public:
    CGameLoader(IGameHost& host, IPackage* package);
    virtual ~CGameLoader();

    bool createGame(IGame** game) override;
    void destroyGame(IGame* game) override;

    IPackage* getPackage() const { return m_package; }

private:
    IGameHost& m_host;
    IPackage* m_package;
};

} // namespace Tavrix
