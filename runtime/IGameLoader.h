#pragma once

#include "runtime/IGame.h"

namespace Tavrix {

// Makes games of one package. Owned by the runtime.
class IGameLoader {
public:
    virtual bool createGame(IGame** game) = 0; // slot 0
    virtual void destroyGame(IGame* game) = 0; // slot 1: null is ignored

protected:
    ~IGameLoader() = default;
};

} // namespace Tavrix
