#pragma once

#include <cstddef>

// SDL's WAV reader allocates each chunk's declared length before reading it,
// so a few bytes declaring a 4 GiB chunk cost 4 GiB. Lowering every declared
// length that runs past the end of the file to the bytes that remain keeps
// the reader's allocations within the file's size; such a file then reads as
// the truncated file it is.
void clampWaveChunkLengths(unsigned char* file, size_t size);

// Where the first chunk after the file's header starts: a file may open with
// "RIFF", its length and "WAVE", or with a bare "WAVE" that the reader also
// accepts. `start` holds the file's first bytes, `size` of them.
size_t firstWaveChunkOffset(const unsigned char* start, size_t size);
