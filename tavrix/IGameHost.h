#pragma once

#include "runtime/ILogger.h"
#include "runtime/IPackage.h"

namespace Tavrix {

// What the game module needs from the runtime that made it. The runtime
// counts live games per package so it can free superseded packages.
class IGameHost {
public:
    virtual ILogger* getLogger() = 0;
    virtual void onGameCreated(IPackage* package) = 0;
    virtual void onGameDestroyed(IPackage* package) = 0;

protected:
    ~IGameHost() = default;
};

} // namespace Tavrix
