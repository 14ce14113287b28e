// Any bytes as a WAV file through the sound importer: it must accept or
// refuse with its line, and what it accepts must describe its data.
#include "project/CCompiler.h"
#include "runtime/CSoundAsset.h"
#include "runtime/IMetaData.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A metadata store holding only the source file's path.
class SourceFile : public Tavrix::IMetaData {
public:
    // Copies the path into the CString, so the store does not depend on the caller's string.
    explicit SourceFile(const std::string& path) : m_path(path.c_str()) {}
    uint32_t getCount() const override { return 1; }
    Tavrix::CString getKey(uint32_t index) const override {
        // Index 0 is the only key; every other index gives an empty key.
        return Tavrix::CString(index == 0 ? "file" : "");
    }
    Tavrix::CVariant getValueByKey(const Tavrix::CString& key) const override {
        return key == Tavrix::CString("file") ? Tavrix::CVariant(m_path) : Tavrix::CVariant();
    }
    Tavrix::CVariant getValue(uint32_t index) const override {
        return index == 0 ? Tavrix::CVariant(m_path) : Tavrix::CVariant();
    }
    void setValue(const Tavrix::CString&, const Tavrix::CVariant&) override {}

private:
    Tavrix::CString m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Because it is static, stdout is sent to /dev/null once for the whole process, not once per
    // input.
    static FILE* const silenced = std::freopen("/dev/null", "w", stdout);
    (void)silenced;
    // One compiler is made once and reused for every input.
    static CCompiler compiler;
    // The process id in the name keeps parallel fuzzing processes from sharing one file.
    static const std::string path = "/tmp/wav_import_fuzz_" + std::to_string(::getpid()) + ".wav";

    // The importer reads from a path, so the input is written to disk first. If the file can't be
    // created, the input is skipped.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    SourceFile source(path);
    Tavrix::CSoundAsset asset(nullptr);
    if (compiler.compileAsset(&asset, &source)) {
        const Tavrix::CSampleInfo& info = asset.getSampleInfo();
        // Bytes per frame are channels times bytes per sample, so stereo 16-bit gives 2 * 2 = 4.
        // The product is 64-bit.
        const uint64_t frameBytes = static_cast<uint64_t>(info.channels) * (info.bitsPerSample / 8);
        // An accepted sound must have 1 or 2 channels, 8 or 16 bits, and data enough for its
        // frames: 1000 stereo 16-bit frames need 4000 bytes.
        if (info.channels < 1 || info.channels > 2 || (info.bitsPerSample != 8 && info.bitsPerSample != 16) ||
            info.frameCount * frameBytes > asset.getWaveDataSize())
            __builtin_trap();
    }
    return 0;
}
