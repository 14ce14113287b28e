#include "project/SoundFormat.h"

namespace {

// Bits of SDL's audio format word.
constexpr uint16_t kBitSizeMask = 0x00FF;
constexpr uint16_t kFloatBit = 0x0100;
constexpr uint16_t kBigEndianBit = 0x1000;
constexpr uint16_t kSignedBit = 0x8000;

} // namespace

int sampleBits(uint16_t format) {
    return format & kBitSizeMask;
}
bool isBigEndianFormat(uint16_t format) {
    return (format & kBigEndianBit) != 0;
}
bool isSignedFormat(uint16_t format) {
    return (format & kSignedBit) != 0;
}

std::string soundFormatProblem(int channels, uint16_t format) {
    if (channels > 2)
        return "Too many audio channels";
    // No channels means no frames to count; it would divide by zero.
    if (channels < 1)
        return "Invalid audio channel count (" + std::to_string(channels) + ")";
    if (format & kFloatBit)
        return "Floating point not supported";
    const int bits = sampleBits(format);
    if (bits != 8 && bits != 16)
        return "Unsupported sample size (" + std::to_string(bits) + " bits)";
    return "";
}
