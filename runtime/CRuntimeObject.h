#pragma once

#include "runtime/TavrixExport.h"

#include <cstddef>

namespace Tavrix {

class ILogger;

// Base of objects that live in memory owned by another runtime object.
// Memory from zalloc is given back with zfree on the same owner.
class TAVRIX_API CRuntimeObject {
public:
    explicit CRuntimeObject(CRuntimeObject* owner = nullptr) : m_owner(owner) {}
    virtual ~CRuntimeObject() = default;

    CRuntimeObject* getOwner() const { return m_owner; }

    // The logger this object reports through: its owner's, unless it
    // overrides this (package builders and packages give the runtime's).
    virtual ILogger* getLogger() const { return m_owner ? m_owner->getLogger() : nullptr; }

    // Zero-filled memory of `size` bytes, or null.
    void* zalloc(size_t size);
    void zfree(void* memory);

private:
    CRuntimeObject* m_owner = nullptr;
};

} // namespace Tavrix
