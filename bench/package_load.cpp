// Loading a large package against reading the same file with plain buffered
// stdio: the package load should stay within 1.5 times the plain read.
#include "runtime/CImageAsset.h"
#include "runtime/CPackageBuilder.h"
#include "runtime/CSoundAsset.h"
#include "runtime/Tavrix.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class StdFile : public Tavrix::IFileObject {
public:
    StdFile(std::FILE* stream, int32_t size) : m_stream(stream), m_size(size) {}
    ~StdFile() override { std::fclose(m_stream); }
    bool read(void* buffer, uint32_t count) override {
        return std::fread(buffer, 1, count, m_stream) == count;
    }
    bool write(const void* data, uint32_t count) override {
        return std::fwrite(data, 1, count, m_stream) == count;
    }
    bool seek(int32_t offset) override { return std::fseek(m_stream, offset, SEEK_SET) == 0; }
    int32_t tell() override { return static_cast<int32_t>(std::ftell(m_stream)); }
    int32_t getSize() override { return m_size; }

private:
    std::FILE* m_stream;
    int32_t m_size;
};

// Like the host's file system: stdio with its own buffering, nothing more.
class StdFileSystem : public Tavrix::IFileSystem {
public:
    Tavrix::IFileObject* open(const Tavrix::CString& path, int32_t write) override {
        std::FILE* stream = std::fopen(path.get(), write ? "wb" : "rb");
        if (!stream)
            return nullptr;
        int32_t size = 0;
        if (!write) {
            std::fseek(stream, 0, SEEK_END);
            size = static_cast<int32_t>(std::ftell(stream));
            std::fseek(stream, 0, SEEK_SET);
        }
        return new StdFile(stream, size);
    }
    void close(Tavrix::IFileObject* file) override { delete file; }
    bool search(Tavrix::IFileSearchCallback* callback, const char* folder, const char* ending) override {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            Tavrix::CString path((std::string(folder) + entry.path().filename().string()).c_str());
            if (entry.is_regular_file() && path.endsWith(ending))
                callback->onFile(path);
        }
        return true;
    }
};

class QuietLogger : public Tavrix::ILogger {
public:
    void log(const char* text, Tavrix::ELogLevel) override { std::printf("%s\n", text); }
};

class Environment : public Tavrix::IRuntimeEnvironment {
public:
    void* getPlatformServices() override { return nullptr; }
    Tavrix::IFileSystem* getFileSystem() override { return &files; }
    Tavrix::ILogger* getLogger() override { return &logger; }
    StdFileSystem files;
    QuietLogger logger;
};

// A package of about 128 MB: large images and a long sound.
struct LargePackage {
    LargePackage() {
        folder = std::filesystem::temp_directory_path() / ("tavrix-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        Tavrix::IRuntime* runtime = nullptr;
        Tavrix::create(&runtime);
        runtime->init(&environment);
        Tavrix::IPackageManager* manager = runtime->getPackageManager();
        manager->addSearchPath(folder.string().c_str());
        Tavrix::CPackageBuilder* builder = manager->createPackageBuilder("large");
        std::vector<unsigned char> pixels(2048 * 2048 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 31);
        for (int i = 0; i < 7; ++i)
            builder->createAsset<Tavrix::CImageAsset>(("image" + std::to_string(i)).c_str())
                ->setImagePixels(Tavrix::eImagePixelFormat_RGBA8, 4, 2048, 2048, pixels.data());
        auto* sound = builder->createAsset<Tavrix::CSoundAsset>("music.snd");
        Tavrix::CSampleInfo info;
        info.frameCount = static_cast<uint32_t>(pixels.size() / 4);
        info.channels = 2;
        info.sampleRate = 44100;
        info.bitsPerSample = 16;
        sound->setSampleInfo(info);
        sound->setWaveData(pixels.data(), static_cast<unsigned>(pixels.size()));
        builder->save();
        manager->releasePackageBuilder(builder);
        Tavrix::destroy(runtime);
        file = folder / "large.mpkg";
    }
    ~LargePackage() { std::filesystem::remove_all(folder); }

    Environment environment;
    std::filesystem::path folder;
    std::filesystem::path file;
};

LargePackage& largePackage() {
    static LargePackage package;
    return package;
}

void BM_PlainBufferedRead(benchmark::State& state) {
    LargePackage& package = largePackage();
    for (auto _ : state) {
        std::FILE* stream = std::fopen(package.file.c_str(), "rb");
        std::fseek(stream, 0, SEEK_END);
        std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(stream)));
        std::fseek(stream, 0, SEEK_SET);
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), stream);
        std::fclose(stream);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(package.file)));
}

void BM_LoadPackage(benchmark::State& state) {
    LargePackage& package = largePackage();
    for (auto _ : state) {
        Tavrix::IRuntime* runtime = nullptr;
        Tavrix::create(&runtime);
        runtime->init(&package.environment);
        Tavrix::IPackageManager* manager = runtime->getPackageManager();
        manager->addSearchPath(package.folder.string().c_str());
        manager->scanPackages();
        Tavrix::IPackage* loaded = manager->loadPackage("large");
        if (!loaded || loaded->getAssetCount() != 8)
            state.SkipWithError("the package did not load");
        Tavrix::destroy(runtime);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(package.file)));
}

} // namespace

BENCHMARK(BM_PlainBufferedRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadPackage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
