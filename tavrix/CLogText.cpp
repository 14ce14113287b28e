/*
 * Turns text into one printable log line: text is cut to maxLength bytes plus "...", and control
 * bytes, including newlines and DEL, become '?'.
 */
#include "CLogText.h"

namespace Tavrix {

std::string CLogText::printable(const std::string& text, size_t maxLength) {
    std::string out = text.size() > maxLength ? text.substr(0, maxLength) + "..." : text;
    for (char& c : out) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            c = '?';
    }
    return out;
}

} // namespace Tavrix
