/*
 * Entry points that make and free the runtime. Allocation failure is reported by returning false,
 * not by throwing.
 */
#include "runtime/Tavrix.h"

#include "CRuntime.h"

#include <new>

namespace Tavrix {

bool create(IRuntime** runtime) {
    // With a null out-pointer nothing is allocated.
    if (!runtime)
        return false;
    *runtime = new (std::nothrow) CRuntime();
    return *runtime != nullptr;
}

void destroy(IRuntime* runtime) {
    delete runtime;
}

} // namespace Tavrix
