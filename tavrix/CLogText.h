#pragma once

#include <cstddef>
#include <string>

namespace Tavrix {

// Names in log lines come from files: keep each line one short line.
class CLogText {
public:
    // Control bytes become '?'; text beyond `maxLength` bytes is cut.
    static std::string printable(const std::string& text, size_t maxLength = 4096);
};

} // namespace Tavrix
