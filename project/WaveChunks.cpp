/*
 * Walks the chunk headers of a WAV file held in memory, reading each length little-endian. It
 * rewrites the first declared length that overruns the file.
 */
#include "project/WaveChunks.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kRiffHeaderSize = 12; // "RIFF", length, "WAVE"
constexpr size_t kBareHeaderSize = 4;  // "WAVE"
constexpr size_t kChunkHeaderSize = 8; // id, length

uint32_t readLittle32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void writeLittle32(unsigned char* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

size_t firstWaveChunkOffset(const unsigned char* start, size_t size) {
    if (size >= 4 && std::memcmp(start, "WAVE", 4) == 0)
        return kBareHeaderSize;
    return kRiffHeaderSize;
}

void clampWaveChunkLengths(unsigned char* file, size_t size) {
    size_t position = firstWaveChunkOffset(file, size);
    // The size check comes first so that size - 8 can't wrap when the file is shorter than one
    // header.
    while (size >= kChunkHeaderSize && position <= size - kChunkHeaderSize) {
        unsigned char* lengthField = file + position + 4;
        const size_t remaining = size - position - kChunkHeaderSize;
        const uint32_t length = readLittle32(lengthField);
        if (length > remaining) {
            // Example: in a 100-byte file, a first chunk at 12 declaring 4 GiB has 80 bytes left,
            // and 80 is written instead. That chunk now ends the file, so walking further is
            // pointless.
            writeLittle32(lengthField, static_cast<uint32_t>(remaining));
            return;
        }
        // Chunks are padded to an even length.
        position += kChunkHeaderSize + length + (length & 1u);
    }
}
