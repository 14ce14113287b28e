#pragma once

#include "runtime/CInputEvent.h"

#include <vector>

// Input events waiting for the next tick, in arrival order. Emptying keeps
// the storage, so a steady input rate allocates nothing per tick.
using InputQueue = std::vector<Tavrix::CInputEvent>;
