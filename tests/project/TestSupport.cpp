/*
 * Helpers shared by the project tests. They provide an in-memory file with a read position, a
 * per-process temporary folder that is cleared on creation and removed on destruction, a writer
 * for minimal PCM WAV files whose header can declare a false data size, an owner that creates and
 * initialises the runtime and destroys it again, and a splitter that turns captured output into
 * lines.
 */
#include "TestSupport.h"

#include "runtime/Tavrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

// Copies whatever is left up to `count` and advances by that much, but returns true only for a
// full read. With 10 bytes and position 8, a read of 4 copies 2 bytes, moves to 10 and returns
// false; a position past the end gives 0 bytes.
bool MemoryFile::read(void* buffer, uint32_t count) {
    const size_t available = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
    const size_t taken = std::min<size_t>(available, count);
    if (taken > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, taken);
    m_position += taken;
    return taken == count;
}

// Seeks are absolute. Negative offsets are refused, and a position past the end is allowed, after
// which reads return false.
bool MemoryFile::seek(int32_t offset) {
    if (offset < 0)
        return false;
    m_position = static_cast<size_t>(offset);
    return true;
}

TempFolder::TempFolder(const std::string& name)
    : m_path(std::filesystem::temp_directory_path() / ("tavrix-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void TempFolder::write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = m_path / relative;
    // Parent folders are created so tests can write nested paths such as
    // "projects/good/good.mproject" directly.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

namespace {

// WAV fields are little-endian: low byte first.
void put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value & 0xFFFF));
    put16(out, static_cast<uint16_t>(value >> 16));
}

} // namespace

std::string makeWav(const WavDescription& description, const std::string& data, int64_t declaredDataSize) {
    // A negative declared size means "use the real size"; any other value is written into the
    // headers even when fewer bytes follow.
    const uint32_t dataSize =
        declaredDataSize < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(declaredDataSize);
    // For 2 channels of 16 bits a frame is 4 bytes, so the byte rate at 22050 Hz is 88200.
    const uint16_t blockAlign = static_cast<uint16_t>(description.channels * description.bitsPerSample / 8);
    std::string wav = "RIFF";
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt header (8) and body
    // (16), and the data header (8), plus the data.
    put32(wav, 4 + 8 + 16 + 8 + dataSize);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, description.formatTag);
    put16(wav, description.channels);
    put32(wav, description.sampleRate);
    put32(wav, description.sampleRate * blockAlign);
    put16(wav, blockAlign);
    put16(wav, description.bitsPerSample);
    wav += "data";
    put32(wav, dataSize);
    wav += data;
    return wav;
}

TestRuntime::TestRuntime(const std::string& packageFolder) : m_environment(std::make_shared<NativeEnv>()) {
    // Output printed while the runtime starts is captured and thrown away so it cannot reach a
    // test's own capture.
    testing::internal::CaptureStdout();
    const bool made = Tavrix::create(&m_runtime) && m_runtime->init(m_environment.get());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(made);
    // The search path is added only after a successful create and init, so a failed runtime is
    // reported by the EXPECT and not dereferenced.
    if (made)
        m_runtime->getPackageManager()->addSearchPath(Tavrix::CString(packageFolder.c_str()));
}

TestRuntime::~TestRuntime() {
    // Destroys only a runtime that was actually created.
    if (m_runtime)
        Tavrix::destroy(m_runtime);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // `getline` strips each newline, so a trailing "\n" adds no empty last line and empty text
    // gives no lines.
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}
