/*
 * Converts PCM samples in place. It swaps the two bytes of each 16-bit sample, or flips the top
 * bit to turn unsigned samples into signed ones. Sample sizes other than 8 and 16 bits are left
 * untouched.
 */
#include "project/SampleConversion.h"

#include <cstring>
#include <utility>

void swapSampleByteOrder(unsigned char* data, uint32_t length, int bitsPerSample) {
    if (bitsPerSample != 16)
        return;
    for (uint32_t i = 0; i + 1 < length; i += 2)
        std::swap(data[i], data[i + 1]);
}

void convertSamplesToSigned(unsigned char* data, uint32_t length, int bitsPerSample) {
    if (bitsPerSample == 8) {
        for (uint32_t i = 0; i < length; ++i)
            data[i] ^= 0x80;
    } else if (bitsPerSample == 16) {
        // Samples are in machine byte order by now.
        for (uint32_t i = 0; i + 1 < length; i += 2) {
            uint16_t sample;
            std::memcpy(&sample, data + i, 2);
            sample ^= 0x8000;
            std::memcpy(data + i, &sample, 2);
        }
    }
}
