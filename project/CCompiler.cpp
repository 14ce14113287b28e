/*
 * Turns the source files named by asset metadata into runtime assets. compileAsset picks a method
 * by asset type, and each method reads the path from the metadata's "file" value. Scripts are read
 * whole and validated. Images are loaded through DevIL into a temporary image and converted to
 * 8-bit RGBA. WAV sounds are decoded by SDL after a check that no chunk overruns the file; they
 * are then restricted to supported formats and converted in place to signed samples in machine
 * order.
 */
#include "project/CCompiler.h"

#include "env/ConsoleLine.h"
#include "project/SampleConversion.h"
#include "project/SoundFormat.h"
#include "project/WaveChunks.h"
#include "runtime/CCodeAsset.h"
#include "runtime/CImageAsset.h"
#include "runtime/CSoundAsset.h"
#include "runtime/IMetaData.h"

#include <IL/il.h>
#include <SDL.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

Tavrix::CString sourcePath(Tavrix::IMetaData* metadata) {
    return metadata->getValueByKey(Tavrix::CString("file")).toString();
}

// A path with a NUL inside would open a different, shorter path.
bool isOpenablePath(const Tavrix::CString& path) {
    return path.str().find('\0') == std::string::npos;
}

// Reads a whole file; false when it can't be opened or read in full.
bool readWholeFile(const Tavrix::CString& path, std::vector<char>& bytes) {
    // Opening at the end lets tellg report the size. Files above 2^32-1 bytes are refused so the
    // size fits the 32-bit count passed on later.
    std::ifstream in(*path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff end = in.tellg();
    if (end < 0 || end > std::numeric_limits<uint32_t>::max())
        return false;
    in.seekg(0);
    bytes.resize(static_cast<size_t>(end));
    return static_cast<bool>(in.read(bytes.data(), end));
}

// True when no chunk of the RIFF file declares more bytes than the file has
// left; the stream is back at its start afterwards.
bool chunksFitFile(SDL_RWops* source) {
    constexpr Sint64 kChunkHeaderSize = 8;
    const Sint64 size = SDL_RWsize(source);
    unsigned char start[4] = {};
    if (size < 0 || SDL_RWseek(source, 0, RW_SEEK_SET) != 0)
        return false;
    const size_t startSize = SDL_RWread(source, start, 1, sizeof(start));
    Sint64 position = static_cast<Sint64>(firstWaveChunkOffset(start, startSize));
    while (position + kChunkHeaderSize <= size) {
        Uint32 length = 0;
        if (SDL_RWseek(source, position + 4, RW_SEEK_SET) != position + 4 ||
            SDL_RWread(source, &length, sizeof(length), 1) != 1)
            return false;
        length = SDL_SwapLE32(length);
        if (length > size - position - kChunkHeaderSize)
            return false;
        // Example: in a 44-byte file, a 16-byte fmt chunk at 12 moves the position to 36. A data
        // chunk there declaring 0 bytes ends at 44, the loop stops and the file fits. Declaring 8
        // bytes would exceed the 0 left and fail. An odd length also skips one pad byte.
        position += kChunkHeaderSize + length + (length & 1u);
    }
    return SDL_RWseek(source, 0, RW_SEEK_SET) == 0;
}

// The whole file in memory with its overlong chunk lengths cut to the file.
SDL_RWops* clampedCopy(SDL_RWops* source, std::vector<unsigned char>& bytes) {
    const Sint64 size = SDL_RWsize(source);
    // SDL_RWFromConstMem takes an int size, hence the INT_MAX limit. The returned stream reads
    // straight from bytes, so bytes must outlive it.
    if (size < 0 || size > std::numeric_limits<int>::max() || SDL_RWseek(source, 0, RW_SEEK_SET) != 0)
        return nullptr;
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && SDL_RWread(source, bytes.data(), 1, bytes.size()) != bytes.size())
        return nullptr;
    clampWaveChunkLengths(bytes.data(), bytes.size());
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// A WAV file's samples as SDL decodes them, freed on every path.
class LoadedWave {
public:
    explicit LoadedWave(const Tavrix::CString& path) {
        SDL_RWops* file = isOpenablePath(path) ? SDL_RWFromFile(*path, "rb") : nullptr;
        if (!file)
            return;
        if (chunksFitFile(file)) {
            load(file);
            return;
        }
        // Only a file whose chunks overrun it is read whole, so that the
        // reader's allocations stay within the file's size.
        std::vector<unsigned char> bytes;
        // copy reads from bytes, so it is loaded before bytes goes out of scope at the end of the
        // constructor.
        SDL_RWops* copy = clampedCopy(file, bytes);
        SDL_RWclose(file);
        if (copy)
            load(copy);
    }
    ~LoadedWave() {
        if (m_loaded)
            SDL_FreeWAV(m_data);
    }
    LoadedWave(const LoadedWave&) = delete;
    LoadedWave& operator=(const LoadedWave&) = delete;

    bool loaded() const { return m_loaded; }
    const SDL_AudioSpec& spec() const { return m_spec; }
    Uint8* data() { return m_data; }
    Uint32 length() const { return m_length; }

private:
    // Closes the source in every case.
    void load(SDL_RWops* source) {
        // A freesrc of 1 makes SDL close the source whether or not loading succeeds. m_data is
        // freed in the destructor only when loading succeeded.
        m_loaded = SDL_LoadWAV_RW(source, 1, &m_spec, &m_data, &m_length) != nullptr;
    }

    bool m_loaded = false;
    SDL_AudioSpec m_spec{};
    Uint8* m_data = nullptr;
    Uint32 m_length = 0;
};

// A DevIL image name, deleted on every path.
class BoundImage {
public:
    // Binding the new name makes it the image that ilLoadImage and the later DevIL calls act on.
    // The destructor deletes it on every return path, including a failed load.
    BoundImage() : m_name(ilGenImage()) { ilBindImage(m_name); }
    ~BoundImage() { ilDeleteImage(m_name); }
    BoundImage(const BoundImage&) = delete;
    BoundImage& operator=(const BoundImage&) = delete;

private:
    ILuint m_name;
};

} // namespace

CCompiler::CCompiler() {
    // DevIL stays initialised for the compiler's whole life, and the destructor shuts it down.
    ilInit();
}

CCompiler::~CCompiler() {
    ilShutDown();
}

bool CCompiler::compileAsset(Tavrix::IAsset* asset, Tavrix::IMetaData* metadata) {
    if (!asset || !metadata)
        return false;
    switch (asset->getType()) {
    case Tavrix::eAssetType_Code:
        // The dynamic_cast gives null when the object isn't of the class its type claims; each
        // compile method then returns false.
        return compileCode(dynamic_cast<Tavrix::CCodeAsset*>(asset), metadata);
    case Tavrix::eAssetType_Image:
        return compileImage(dynamic_cast<Tavrix::CImageAsset*>(asset), metadata);
    case Tavrix::eAssetType_Sound:
        return compileSound(dynamic_cast<Tavrix::CSoundAsset*>(asset), metadata);
    default:
        return false;
    }
}

bool CCompiler::compileCode(Tavrix::CCodeAsset* asset, Tavrix::IMetaData* metadata) {
    if (!asset || !metadata)
        return false;
    std::vector<char> code;
    const Tavrix::CString path = sourcePath(metadata);
    if (!isOpenablePath(path) || !readWholeFile(path, code))
        return false;
    asset->setCodeBuffer(code.data(), static_cast<unsigned int>(code.size()));
    return asset->validate();
}

bool CCompiler::compileImage(Tavrix::CImageAsset* asset, Tavrix::IMetaData* metadata) {
    if (!asset || !metadata)
        return false;
    const Tavrix::CString path = sourcePath(metadata);
    if (!isOpenablePath(path))
        return false;
    BoundImage image;
    if (!ilLoadImage(*path))
        return false;
    // The conversion makes the data 4 bytes per pixel, matching the RGBA8 format and the count of
    // 4 below. ilGetData points into the bound image, which stays valid until it is deleted on
    // return.
    ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
    const int width = ilGetInteger(IL_IMAGE_WIDTH);
    const int height = ilGetInteger(IL_IMAGE_HEIGHT);
    if (!asset->setImagePixels(Tavrix::eImagePixelFormat_RGBA8, 4, width, height, ilGetData())) {
        writeConsoleLine("Unusable image size (" + std::to_string(width) + "x" + std::to_string(height) +
                         ")");
        return false;
    }
    return true;
}

bool CCompiler::compileSound(Tavrix::CSoundAsset* asset, Tavrix::IMetaData* metadata) {
    if (!asset || !metadata)
        return false;
    LoadedWave wave(sourcePath(metadata));
    if (!wave.loaded()) {
        writeConsoleLine("Unable to open file: " + sourcePath(metadata).str());
        return false;
    }
    const SDL_AudioSpec& spec = wave.spec();
    const std::string problem = soundFormatProblem(spec.channels, spec.format);
    if (!problem.empty()) {
        writeConsoleLine(problem);
        return false;
    }
    const int bits = sampleBits(spec.format);
    // The byte swap runs first because the sign flip reads each 16-bit sample in machine byte
    // order.
    if (isBigEndianFormat(spec.format)) {
        writeConsoleLine("Performing endianness conversion...");
        swapSampleByteOrder(wave.data(), wave.length(), bits);
    }
    if (!isSignedFormat(spec.format)) {
        writeConsoleLine("Performing sign conversion...");
        convertSamplesToSigned(wave.data(), wave.length(), bits);
    }

    Tavrix::CSampleInfo info;
    // Example: 16-bit stereo data of 4000 bytes gives 4000 / 2 / 2 = 1000 frames.
    // soundFormatProblem has already ruled out zero channels and sizes other than 8 or 16 bits, so
    // neither divisor is zero.
    info.frameCount = wave.length() / static_cast<uint32_t>(bits / 8) / static_cast<uint32_t>(spec.channels);
    info.channels = spec.channels;
    info.sampleRate = spec.freq;
    info.bitsPerSample = bits;
    asset->setSampleInfo(info);
    // wave still owns its buffer and frees it when it leaves scope on return.
    asset->setWaveData(wave.data(), wave.length());
    return true;
}
