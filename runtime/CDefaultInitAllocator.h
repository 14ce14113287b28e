#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Tavrix {

// A std::allocator whose value-less construct leaves the element
// uninitialised: a vector resized to receive a payload is not zero-filled
// first, only to be overwritten by the read.
template <class T> class CDefaultInitAllocator : public std::allocator<T> {
public:
    template <class U> struct rebind { using other = CDefaultInitAllocator<U>; };

    CDefaultInitAllocator() noexcept = default;
    template <class U> CDefaultInitAllocator(const CDefaultInitAllocator<U>&) noexcept {}

    template <class U> void construct(U* place) noexcept(noexcept(::new (static_cast<void*>(place)) U)) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// Bytes a payload is read into.
template <class T> using CPayloadVector = std::vector<T, CDefaultInitAllocator<T>>;

} // namespace Tavrix
