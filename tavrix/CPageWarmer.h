#pragma once

#include <cstddef>

namespace Tavrix {

// Maps in the pages of a freshly allocated buffer in one call before it is
// filled. Filling it page by page takes one page fault per 4 KiB, which on a
// virtual machine costs more than the copy itself. Only a hint: where the
// system cannot do it, the buffer simply faults in as it is written.
class CPageWarmer {
public:
    static void warm(void* data, size_t bytes);
};

} // namespace Tavrix
