/*
 * Zeroed allocation over calloc. A zero size is raised to one byte, so a zero-byte request still
 * gets a real block.
 */
#include "runtime/CRuntimeObject.h"

#include <cstdlib>

namespace Tavrix {

void* CRuntimeObject::zalloc(size_t size) {
    return std::calloc(1, size ? size : 1);
}

void CRuntimeObject::zfree(void* memory) {
    std::free(memory);
}

} // namespace Tavrix
