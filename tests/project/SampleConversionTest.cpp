/*
 * Unit tests for the sample and wave-file helpers: in-place byte swapping and sign conversion of
 * sample buffers, `soundFormatProblem`, which names the first reason a channel count and format
 * cannot be played, and `clampWaveChunkLengths`, which shortens chunk lengths that run past the
 * end of a buffer. Each test runs a table of cases against one helper and compares the result byte
 * for byte or string for string.
 */
#include "project/SampleConversion.h"
#include "project/SoundFormat.h"
#include "project/WaveChunks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(SampleConversionTest, ConvertsInPlace) {
    struct Case {
        const char* what;
        // Both converters share the signature (data, byte count, bits per sample), so one table
        // drives them both.
        void (*convert)(unsigned char*, uint32_t, int);
        int bits;
        Bytes input;
        Bytes output;
    };
    // Swapping reverses each byte pair of 16-bit data and leaves 8-bit data and an odd final byte
    // alone. Sign conversion flips the top bit of each sample, which for 16-bit little-endian data
    // is the second byte of each pair (0x0000 becomes 0x8000, stored as 00 80).
    const Case cases[] = {
        {"swap 16-bit", swapSampleByteOrder, 16, {0x12, 0x34, 0xAB, 0xCD}, {0x34, 0x12, 0xCD, 0xAB}},
        {"swap leaves an odd last byte", swapSampleByteOrder, 16, {0x12, 0x34, 0x56}, {0x34, 0x12, 0x56}},
        {"swap leaves 8-bit alone", swapSampleByteOrder, 8, {0x12, 0x34}, {0x12, 0x34}},
        {"sign 8-bit", convertSamplesToSigned, 8, {0x00, 0x80, 0xFF, 0x7F}, {0x80, 0x00, 0x7F, 0xFF}},
        // Little-endian samples 0x0000 and 0xFFFF: the top bit is in the second byte.
        {"sign 16-bit", convertSamplesToSigned, 16, {0x00, 0x00, 0xFF, 0xFF}, {0x00, 0x80, 0xFF, 0x7F}},
        {"sign leaves an odd last byte", convertSamplesToSigned, 16, {0x00, 0x00, 0x42}, {0x00, 0x80, 0x42}},
        {"empty", convertSamplesToSigned, 16, {}, {}},
    };
    for (const Case& c : cases) {
        Bytes data = c.input;
        c.convert(data.data(), static_cast<uint32_t>(data.size()), c.bits);
        EXPECT_EQ(data, c.output) << c.what;
    }
}

TEST(SoundFormatTest, NamesTheFirstProblemOfADescription) {
    struct Case {
        int channels;
        uint16_t format;
        const char* problem;
    };
    // An empty string means no problem. Checks run in order: channels (more than 2, or fewer than
    // 1), then floating point, then sample size. In the size cases the low byte holds the bit
    // count, as the messages for 0x8020 and 0x8018 show.
    const Case cases[] = {
        {1, 0x0008, ""},                                // unsigned 8-bit
        {2, 0x8010, ""},                                // signed 16-bit
        {2, 0x9010, ""},                                // signed 16-bit big-endian
        {3, 0x8120, "Too many audio channels"},         // channels come first
        {0, 0x8010, "Invalid audio channel count (0)"}, // no frames to count
        {-1, 0x8010, "Invalid audio channel count (-1)"},
        {2, 0x8120, "Floating point not supported"},
        {2, 0x8020, "Unsupported sample size (32 bits)"},
        {1, 0x8018, "Unsupported sample size (24 bits)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(soundFormatProblem(c.channels, c.format), c.problem) << c.channels << " " << c.format;
}

// Lowest byte first: 0x58880040 becomes 40 00 88 58, the bytes used in the bare "WAVE" case below.
Bytes littleEndian(uint32_t value) {
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

// "RIFF" <riff length> "WAVE", then chunks of id, declared length and data.
Bytes riff(std::vector<std::pair<uint32_t, Bytes>> chunks) {
    // The RIFF length is fixed at 0xFFFFFFFF, and every chunk id is "abcd"; only the declared
    // lengths matter to the clamp.
    Bytes file = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E'};
    // The declared length is written separately from the data, so a chunk can claim more bytes
    // than follow it.
    for (const auto& [declared, data] : chunks) {
        file.insert(file.end(), {'a', 'b', 'c', 'd'});
        const Bytes length = littleEndian(declared);
        file.insert(file.end(), length.begin(), length.end());
        file.insert(file.end(), data.begin(), data.end());
    }
    return file;
}

TEST(WaveChunksTest, LengthsRunningPastTheFileAreCutToWhatRemains) {
    struct Case {
        const char* what;
        Bytes file;
        Bytes clamped;
    };
    // A declared length is cut to the bytes left after its header: 0x58880040 with three bytes
    // following becomes 3, and 0xFFFFFFFF with one byte becomes 1. Lengths that already fit stay
    // as written.
    const Case cases[] = {
        {"fitting chunks stay", riff({{2, {1, 2}}, {1, {3, 0}}, {0, {}}}),
         riff({{2, {1, 2}}, {1, {3, 0}}, {0, {}}})},
        {"huge data chunk", riff({{2, {1, 2}}, {0x58880040, {9, 9, 9}}}),
         riff({{2, {1, 2}}, {3, {9, 9, 9}}})},
        {"first chunk too long", riff({{0xFFFFFFFF, {1}}}), riff({{1, {1}}})},
        {"cut-off chunk header left alone", riff({{2, {1, 2}}}), riff({{2, {1, 2}}})},
    };
    for (const Case& c : cases) {
        Bytes file = c.file;
        clampWaveChunkLengths(file.data(), file.size());
        EXPECT_EQ(file, c.clamped) << c.what;
    }
    // A bare "WAVE" opening: chunks start right after it.
    Bytes bare = {'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0x40, 0x00, 0x88, 0x58, 1, 2};
    clampWaveChunkLengths(bare.data(), bare.size());
    EXPECT_EQ(bare, (Bytes{'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2}));

    // Shorter than any chunk: nothing to do, nothing read out of bounds.
    Bytes tiny = {'R', 'I', 'F', 'F'};
    clampWaveChunkLengths(tiny.data(), tiny.size());
    EXPECT_EQ(tiny, (Bytes{'R', 'I', 'F', 'F'}));
}

} // namespace
