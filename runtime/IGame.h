#pragma once

#include "runtime/CAudioConfig.h"
#include "runtime/CInputEvent.h"
#include "runtime/CInputState.h"
#include "runtime/CVec2.h"
#include "runtime/IPackage.h"
#include "runtime/IRenderer.h"
#include "runtime/ISoundMixer.h"

#include <cstdint>

namespace Tavrix {

// One running instance of a package's game. Made and destroyed by its
// IGameLoader; all calls but getSoundMixer()->mix() come from the main thread.
class IGame {
public:
    virtual IPackage* getPackage() const = 0;                    // slot 0
    virtual void handleInputEvent(const CInputEvent& event) = 0; // slot 1
    virtual bool isRunning() const = 0;                          // slot 2: started and no script fault
    virtual void start() = 0;                                    // slot 3
    virtual void update(float time) = 0;                         // slot 4: total simulated seconds
    virtual void render(IRenderer* renderer, const CVec2& viewSize, int flags) = 0; // slot 5
    virtual void setRenderer(IRenderer* renderer) = 0;                              // slot 6
    virtual void stop(IRenderer* renderer) = 0;                                     // slot 7
    virtual uint64_t getTickCount() const = 0;                                      // slot 8: updates so far
    virtual const char* getLastError() const = 0;                                   // slot 9: "" when none
    virtual const CInputState* getInputState() const = 0;                           // slot 10
    virtual void setAudioConfig(const CAudioConfig* config) = 0;                    // slot 11
    virtual ISoundMixer* getSoundMixer() = 0;                                       // slot 12: may be null

protected:
    ~IGame() = default;
};

} // namespace Tavrix
