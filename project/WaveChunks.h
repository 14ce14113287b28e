#pragma once

#include <cstddef>

// SDL's WAV reader allocates each chunk's declared length before reading it,
// so a few bytes declaring a 4 GiB chunk cost 4 GiB. Lowering every declared
// length that runs past the end of the file to the bytes that remain keeps
// the reader's allocations within the file's size; such a file then reads as
// the truncated file it is.
void clampWaveChunkLengths(unsigned char* file, size_t size);
