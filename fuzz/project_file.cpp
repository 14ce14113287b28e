// Any bytes as a project file: loading must end in true or false with its
// lines, never a crash, and a loaded project must answer every query.
#include "project/CProject.h"
#include "runtime/IAsset.h"
#include "runtime/IFileObject.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class MemoryFile : public Tavrix::IFileObject {
public:
    MemoryFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool read(void* buffer, uint32_t count) override {
        const size_t taken = m_position < m_size ? std::min<size_t>(m_size - m_position, count) : 0;
        if (taken)
            std::memcpy(buffer, m_data + m_position, taken);
        m_position += taken;
        return taken == count;
    }
    bool write(const void*, uint32_t) override { return false; }
    bool seek(int32_t offset) override {
        m_position = static_cast<size_t>(offset);
        return offset >= 0;
    }
    int32_t tell() override { return static_cast<int32_t>(m_position); }
    int32_t getSize() override { return static_cast<int32_t>(m_size); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader's console lines would drown the fuzzer's own output.
    static FILE* const silenced = std::freopen("/dev/null", "w", stdout);
    (void)silenced;

    MemoryFile file(data, size);
    CProject project(Tavrix::CString("fuzz/fuzz.mproject"), Tavrix::CString("fuzz"));
    if (!project.load(&file))
        return 0;
    (void)project.getName();
    for (int32_t type : {Tavrix::eAssetType_Code, Tavrix::eAssetType_Image, Tavrix::eAssetType_Sound}) {
        for (int32_t i = 0; i < project.getAssetCount(type); ++i) {
            if (project.getAsset(type, i).type != type)
                __builtin_trap();
        }
    }
    return 0;
}
