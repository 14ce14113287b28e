#pragma once

#include <cstdint>

// In-place conversions of PCM sample data of 8 or 16 bits per sample. For
// 16-bit data a trailing odd byte is left alone.

// Swaps the bytes of every 16-bit sample; 8-bit samples have no byte order.
void swapSampleByteOrder(unsigned char* data, uint32_t length, int bitsPerSample);

// Flips the top bit of every sample: unsigned samples become signed ones.
void convertSamplesToSigned(unsigned char* data, uint32_t length, int bitsPerSample);
