#pragma once

#include <cstdint>
#include <string>

// What the sound importer accepts of a decoded WAV description: one or two
// channels of 8- or 16-bit integer samples.

// The line explaining why samples of this description can't be imported, or
// "" when they can. Checks run in a fixed order: channels, float, size.
std::string soundFormatProblem(int channels, uint16_t format);

int sampleBits(uint16_t format);
bool isBigEndianFormat(uint16_t format);
bool isSignedFormat(uint16_t format);
