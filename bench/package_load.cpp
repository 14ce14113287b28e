// Loading a large package against reading the same file with plain buffered
// stdio: the package load should stay within 1.5 times the plain read.
#include "TempFolder.h"
#include "TestEnvironment.h"
#include "runtime/CImageAsset.h"
#include "runtime/CPackageBuilder.h"
#include "runtime/CSoundAsset.h"
#include "runtime/Tavrix.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A package of about 128 MB: large images and a long sound.
struct LargePackage {
    // A throwaway runtime builds and saves the package, then is destroyed, so each load benchmark
    // starts from its own fresh runtime.
    LargePackage() {
        Tavrix::IRuntime* runtime = nullptr;
        Tavrix::create(&runtime);
        runtime->init(&environment);
        Tavrix::IPackageManager* manager = runtime->getPackageManager();
        manager->addSearchPath(folder.string().c_str());
        Tavrix::CPackageBuilder* builder = manager->createPackageBuilder("large");
        // 2048 * 2048 * 4 = 16 MiB per image; seven images plus a sound of the same size make 128
        // MiB.
        std::vector<unsigned char> pixels(2048 * 2048 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 31);
        for (int i = 0; i < 7; ++i)
            builder->createAsset<Tavrix::CImageAsset>(("image" + std::to_string(i)).c_str())
                ->setImagePixels(Tavrix::eImagePixelFormat_RGBA8, 4, 2048, 2048, pixels.data());
        auto* sound = builder->createAsset<Tavrix::CSoundAsset>("music.snd");
        Tavrix::CSampleInfo info;
        // 16,777,216 bytes / 4 = 4,194,304 frames, and 2 channels of 16 bits are 4 bytes per
        // frame, so the frame count matches the wave data given below.
        info.frameCount = static_cast<uint32_t>(pixels.size() / 4);
        info.channels = 2;
        info.sampleRate = 44100;
        info.bitsPerSample = 16;
        sound->setSampleInfo(info);
        sound->setWaveData(pixels.data(), static_cast<unsigned>(pixels.size()));
        builder->save();
        manager->releasePackageBuilder(builder);
        Tavrix::destroy(runtime);
        // The package named "large" is saved to this file in the search folder; both benchmarks
        // read it and take its size.
        file = folder / "large.mpkg";
    }

    // The runtime reads through a plain stdio file system, as the host's is.
    TestEnvironment environment;
    TempFolder temp;
    // Binds to temp's path, which is valid only because temp is declared, and so built, before
    // this member.
    const std::filesystem::path& folder = temp.path();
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
        // The buffer is sized from ftell after seeking to the end, so the whole file is read in
        // one fread.
        std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(stream)));
        std::fseek(stream, 0, SEEK_SET);
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), stream);
        std::fclose(stream);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(bytes.data());
    }
    // Bytes processed make the report show throughput, the file size once per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(package.file)));
}

void BM_LoadPackage(benchmark::State& state) {
    LargePackage& package = largePackage();
    for (auto _ : state) {
        Tavrix::IRuntime* runtime = nullptr;
        // A new runtime every iteration, so no package is left cached from the previous load.
        Tavrix::create(&runtime);
        runtime->init(&package.environment);
        Tavrix::IPackageManager* manager = runtime->getPackageManager();
        manager->addSearchPath(package.folder.string().c_str());
        // Scanning the search folder comes before loadPackage so the runtime knows "large" by
        // name.
        manager->scanPackages();
        Tavrix::IPackage* loaded = manager->loadPackage("large");
        // Eight assets: the seven images and the sound.
        if (!loaded || loaded->getAssetCount() != 8)
            state.SkipWithError("the package did not load");
        Tavrix::destroy(runtime);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(package.file)));
}

} // namespace

// Both run for at least 2 seconds, so the two throughputs are averaged over several reads of the
// 128 MiB file.
BENCHMARK(BM_PlainBufferedRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadPackage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
