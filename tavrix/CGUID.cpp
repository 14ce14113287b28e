/*
 * Makes random version 4 ids, prints them as hex text and checks whether every byte is zero.
 */
#include "runtime/CGUID.h"

#include <random>
#include <sys/random.h>

namespace Tavrix {

namespace {

void fillRandom(uint8_t* out, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        ssize_t got = getrandom(out + filled, size - filled, 0);
        // Kernel randomness is used for as long as it delivers, and any shortfall is filled byte
        // by byte from std::random_device.
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    if (filled == size)
        return;
    std::random_device device;
    for (; filled < size; ++filled)
        out[filled] = static_cast<uint8_t>(device());
}

} // namespace

CGUID CGUID::generate() {
    CGUID id;
    fillRandom(id.bytes, sizeof(id.bytes));
    id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40); // version 4
    id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return id;
}

CString CGUID::tostring() const {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all.
        // A byte 0xAB prints as "ab".
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return CString(std::move(text));
}

bool CGUID::isNull() const {
    // Returns true only when every byte is zero.
    for (uint8_t byte : bytes)
        if (byte != 0)
            return false;
    return true;
}

} // namespace Tavrix
