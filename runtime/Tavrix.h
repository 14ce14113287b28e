#pragma once

#include "runtime/IRuntime.h"
#include "runtime/TavrixExport.h"

namespace Tavrix {

// Makes a runtime; call init before anything else. False on failure.
TAVRIX_API bool create(IRuntime** runtime);
// Frees the runtime with every package, loader and game it still holds.
TAVRIX_API void destroy(IRuntime* runtime);

} // namespace Tavrix
