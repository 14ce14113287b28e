// Compiling a project end to end against decoding its files alone, and
// loading a large package by name against reading its file.
//
// The project: 200 PNG images of 256x256, 50 one-second 16-bit stereo WAVs
// and 20 scripts, generated in a temporary folder. Console lines go to
// /dev/null while timing; the report goes to the original standard output.
#include "env/NativeEnv.h"
#include "project/CCompiler.h"
#include "project/CProject.h"
#include "runtime/CCodeAsset.h"
#include "runtime/CImageAsset.h"
#include "runtime/CPackageBuilder.h"
#include "runtime/CSoundAsset.h"
#include "runtime/Tavrix.h"

#include <IL/il.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kImageCount = 200;
constexpr int kImageSize = 256;
constexpr int kSoundCount = 50;
constexpr int kScriptCount = 20;
constexpr int kBigImageCount = 28; // 1024x1024 RGBA each: 112 MiB in all
constexpr int kBigImageSize = 1024;

std::string imageFile(int i) {
    return "gfx/image" + std::to_string(i) + ".png";
}
std::string soundFile(int i) {
    return "sfx/sound" + std::to_string(i) + ".wav";
}
std::string scriptFile(int i) {
    return "code/script" + std::to_string(i) + ".lua";
}

// Writes the low byte first, so 0x1234 goes out as 0x34 then 0x12, the little-endian order WAV
// fields use.
void put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// Low half then high half through put16, so 0x00012345 becomes the bytes 0x45 0x23 0x01 0x00.
void put32(std::string& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value));
    put16(out, static_cast<uint16_t>(value >> 16));
}

// One second of 16-bit stereo at 44100 Hz: a tone with some noise.
std::string makeSecondOfStereo(std::mt19937& random) {
    const uint32_t frames = 44100;
    std::string wav = "RIFF";
    // The RIFF size counts everything after this field: 36 header bytes plus the data, 36 + 44100
    // * 4 = 176436.
    put32(wav, 36 + frames * 4);
    wav += "WAVEfmt ";
    put32(wav, 16);
    // Format 1 is plain PCM; the next fields give 2 channels, 44100 Hz, a byte rate of 44100 * 4 =
    // 176400 and 4-byte frames of 16-bit samples.
    put16(wav, 1);
    put16(wav, 2);
    put32(wav, 44100);
    put32(wav, 44100 * 4);
    put16(wav, 4);
    put16(wav, 16);
    wav += "data";
    put32(wav, frames * 4);
    // Two interleaved samples per frame, 88200 in all; each is at most 3999 + 511 = 4510, so the
    // value fits without wrapping.
    for (uint32_t i = 0; i < frames * 2; ++i)
        put16(wav, static_cast<uint16_t>((i * 37) % 4000 + random() % 512));
    return wav;
}

std::string makeScript(int index) {
    // Each script is one Lua module of 60 small functions that returns its table M.
    std::string code = "-- generated script " + std::to_string(index) + "\nlocal M = {}\n";
    for (int f = 0; f < 60; ++f) {
        code += "function M.f" + std::to_string(f) +
                "(a, b)\n  local t = {}\n  for i = 1, a do t[i] = i * b + " + std::to_string(f) +
                " end\n  return #t\nend\n";
    }
    return code + "return M\n";
}

// An RGBA image with smooth areas and some noise, as game art has.
void saveImage(const std::string& path, int size, std::mt19937& random) {
    // The size is widened to size_t before multiplying, so the byte count (size * size * 4) is not
    // computed in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            // Red climbs with x plus up to 7 of noise and wraps at 256 through the cast; green
            // follows the row, blue makes 16-pixel stripes.
            p[0] = static_cast<unsigned char>(x + (random() % 8));
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>((x ^ y) & 0xF0);
            // Alpha is a checkerboard of 16-pixel cells, 255 and 128 in turn, so the PNG keeps a
            // real alpha channel.
            p[3] = static_cast<unsigned char>((x / 16 + y / 16) % 2 ? 255 : 128);
        }
    }
    const ILuint image = ilGenImage();
    ilBindImage(image);
    // DevIL copies the buffer into the bound image: one layer, 4 channels of unsigned bytes.
    ilTexImage(size, size, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, pixels.data());
    ilSave(IL_PNG, path.c_str());
    ilDeleteImage(image);
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The sfx and code folders are created here, since generateProject only makes gfx up front.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Everything the benchmarks share: the generated project, a runtime whose
// packages live in the same folder, and the loaded project.
class Workspace {
public:
    // The process id in the folder name keeps concurrent runs apart; remove_all then clears
    // anything a previous process with the same id left there.
    Workspace() : m_root(fs::temp_directory_path() / ("bench-compile-" + std::to_string(::getpid()))) {
        fs::remove_all(m_root);
        // Files are written before the runtime starts, so the project exists on disk when
        // loadProject reads it.
        generateProject();
        m_environment = std::make_shared<NativeEnv>();
        Tavrix::create(&m_runtime);
        m_runtime->init(m_environment.get());
        // The runtime searches the whole temporary root for packages, which is also where the big
        // package is found later.
        m_runtime->getPackageManager()->addSearchPath(Tavrix::CString(m_root.c_str()));
        // Needs m_environment, so it must come after the environment is made.
        loadProject();
    }
    ~Workspace() {
        // The runtime goes before the folder it reads from is removed.
        Tavrix::destroy(m_runtime);
        fs::remove_all(m_root);
    }

    Tavrix::IRuntime* runtime() const { return m_runtime; }
    const CProject& project() const { return *m_project; }
    fs::path projectFolder() const { return m_root / "projects" / "bench"; }
    const fs::path& root() const { return m_root; }

private:
    void generateProject() {
        // A fixed seed makes the generated project the same bytes on every run.
        std::mt19937 random(7);
        const fs::path folder = projectFolder();
        fs::create_directories(folder / "gfx");
        ilInit();
        // Lets ilSave replace a file of the same name instead of refusing to write it.
        ilEnable(IL_FILE_OVERWRITE);
        for (int i = 0; i < kImageCount; ++i)
            saveImage((folder / imageFile(i)).string(), kImageSize, random);
        // DevIL is shut down once all images are saved; BM_DecodeOnly starts it again on its own.
        ilShutDown();
        for (int i = 0; i < kSoundCount; ++i)
            writeFile(folder / soundFile(i), makeSecondOfStereo(random));
        for (int i = 0; i < kScriptCount; ++i)
            writeFile(folder / scriptFile(i), makeScript(i));

        // Asset names map to relative paths, for example "image0": "gfx/image0.png"; the separator
        // goes before every entry but the first.
        std::string json = R"({"meta": {"name": "bench", "version": 1}, "textures": {)";
        for (int i = 0; i < kImageCount; ++i)
            json += (i ? ", " : "") + ("\"image" + std::to_string(i) + "\": \"" + imageFile(i) + "\"");
        json += R"(}, "sounds": {)";
        for (int i = 0; i < kSoundCount; ++i)
            json += (i ? ", " : "") + ("\"sound" + std::to_string(i) + "\": \"" + soundFile(i) + "\"");
        json += R"(}, "scripts": {)";
        for (int i = 0; i < kScriptCount; ++i)
            json += (i ? ", " : "") + ("\"script" + std::to_string(i) + "\": \"" + scriptFile(i) + "\"");
        json += "}}";
        writeFile(folder / "bench.mproject", json);
    }

    void loadProject() {
        const Tavrix::CString path((projectFolder() / "bench.mproject").c_str());
        m_project = std::make_unique<CProject>(path, Tavrix::CString(projectFolder().c_str()));
        Tavrix::IFileSystem* files = m_environment->getFileSystem();
        // The opened file is handed to load and closed right after, so the project keeps no open
        // file.
        Tavrix::IFileObject* file = files->open(path, 0);
        m_project->load(file);
        files->close(file);
    }

    fs::path m_root;
    std::shared_ptr<NativeEnv> m_environment;
    Tavrix::IRuntime* m_runtime = nullptr;
    std::unique_ptr<CProject> m_project;
};

// Made on first use and destroyed by main before exit: the runtime's own
// statics must still be alive when it is destroyed.
std::unique_ptr<Workspace>& workspaceHolder() {
    // Left empty until the first benchmark asks, so the project is generated once, outside any
    // timed loop.
    static std::unique_ptr<Workspace> holder;
    return holder;
}

Workspace& workspace() {
    // The first caller builds the workspace; its generation time falls before the benchmark loop
    // and is not measured.
    if (!workspaceHolder())
        workspaceHolder() = std::make_unique<Workspace>();
    return *workspaceHolder();
}

void BM_CompileProject(benchmark::State& state) {
    Workspace& space = workspace();
    for (auto _ : state) {
        Tavrix::IPackage* package = space.project().compile(space.runtime());
        // A whole package holds one asset per generated file: 200 + 50 + 20 = 270.
        if (!package || package->getAssetCount() != kImageCount + kSoundCount + kScriptCount)
            state.SkipWithError("compile did not give the whole package");
        benchmark::DoNotOptimize(package);
    }
}

void BM_DecodeOnly(benchmark::State& state) {
    Workspace& space = workspace();
    const fs::path folder = space.projectFolder();
    for (auto _ : state) {
        // DevIL is started and shut down inside each iteration, so its setup is timed along with
        // the decoding.
        ilInit();
        for (int i = 0; i < kImageCount; ++i) {
            const ILuint image = ilGenImage();
            ilBindImage(image);
            ilLoadImage((folder / imageFile(i)).c_str());
            // Every image ends as 4 bytes per pixel whatever the PNG stored, so the conversion
            // cost is counted too.
            ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
            benchmark::DoNotOptimize(ilGetData());
            ilDeleteImage(image);
        }
        ilShutDown();
        for (int i = 0; i < kSoundCount; ++i) {
            SDL_AudioSpec spec;
            Uint8* data = nullptr;
            Uint32 length = 0;
            // The second argument 1 makes SDL close the RWops itself; only a successful load has a
            // buffer to free.
            if (SDL_LoadWAV_RW(SDL_RWFromFile((folder / soundFile(i)).c_str(), "rb"), 1, &spec, &data,
                               &length))
                SDL_FreeWAV(data);
        }
        for (int i = 0; i < kScriptCount; ++i) {
            // Opening at the end makes tellg give the file size, which sizes the buffer before
            // seeking back to 0.
            std::ifstream in(folder / scriptFile(i), std::ios::binary | std::ios::ate);
            std::vector<char> code(static_cast<size_t>(in.tellg()));
            in.seekg(0);
            in.read(code.data(), static_cast<std::streamsize>(code.size()));
            benchmark::DoNotOptimize(code.data());
        }
    }
}

// The importers alone, into a builder that is never saved: where compile's
// time goes beyond decoding.
void BM_ImportOnly(benchmark::State& state) {
    Workspace& space = workspace();
    const fs::path folder = space.projectFolder();
    Tavrix::IRuntime* runtime = space.runtime();
    Tavrix::IPackageManager* manager = runtime->getPackageManager();
    for (auto _ : state) {
        // A fresh builder each iteration, released at the end without being saved, so no package
        // file is written.
        Tavrix::CPackageBuilder* builder = manager->createPackageBuilder(Tavrix::CString("import-only"));
        CCompiler compiler;
        // One metadata object serves every import; its "file" value is overwritten before each
        // compileAsset.
        Tavrix::IMetaData* source = runtime->createMetaData();
        auto import = [&](Tavrix::IAsset* asset, const std::string& file) {
            source->setValue(Tavrix::CString("file"),
                             Tavrix::CVariant(Tavrix::CString((folder / file).c_str())));
            if (!compiler.compileAsset(asset, source))
                state.SkipWithError("an import failed");
        };
        for (int i = 0; i < kImageCount; ++i)
            import(builder->createAsset<Tavrix::CImageAsset>(Tavrix::CString("i")), imageFile(i));
        for (int i = 0; i < kSoundCount; ++i)
            import(builder->createAsset<Tavrix::CSoundAsset>(Tavrix::CString("s")), soundFile(i));
        for (int i = 0; i < kScriptCount; ++i)
            import(builder->createAsset<Tavrix::CCodeAsset>(Tavrix::CString("c")), scriptFile(i));
        runtime->releaseMetaData(source);
        manager->releasePackageBuilder(builder);
    }
}

// Saves a package of more than 100 MB once and gives its file.
std::string bigPackageFile() {
    // The lambda runs only on the first call, so the big package is built and saved once per
    // process.
    static const std::string file = [] {
        Workspace& space = workspace();
        Tavrix::IPackageManager* manager = space.runtime()->getPackageManager();
        Tavrix::CPackageBuilder* builder = manager->createPackageBuilder(Tavrix::CString("big"));
        std::vector<unsigned char> pixels(static_cast<size_t>(kBigImageSize) * kBigImageSize * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 131 >> 3);
        for (int i = 0; i < kBigImageCount; ++i) {
            auto* image = builder->createAsset<Tavrix::CImageAsset>(
                Tavrix::CString(("big" + std::to_string(i)).c_str()));
            image->setImagePixels(Tavrix::eImagePixelFormat_RGBA8, 4, kBigImageSize, kBigImageSize,
                                  pixels.data());
        }
        builder->save();
        manager->releasePackageBuilder(builder);
        // Rescanning makes the manager list the package just saved, so its file can be looked up
        // by name.
        manager->scanPackages();
        for (uint32_t i = 0; i < manager->getKnownPackageCount(); ++i) {
            if (manager->getKnownPackageName(i) == Tavrix::CString("big"))
                return manager->getKnownPackageFile(i).str();
        }
        return std::string();
    }();
    return file;
}

void BM_LoadBigPackage(benchmark::State& state) {
    const std::string file = bigPackageFile();
    Tavrix::IPackageManager* manager = workspace().runtime()->getPackageManager();
    for (auto _ : state) {
        Tavrix::IPackage* package = manager->loadPackage(Tavrix::CString("big"));
        if (!package || package->getAssetCount() != kBigImageCount)
            state.SkipWithError("the big package did not load");
        benchmark::DoNotOptimize(package);
    }
    // Decimal megabytes of the package file, set after the loop so only the timing loop is
    // measured.
    state.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

// The whole file read into memory with plain buffered reads, as any reader
// of it must: a fresh, uninitialised buffer of the file's size.
void BM_ReadBigPackageFile(benchmark::State& state) {
    const std::string file = bigPackageFile();
    const size_t size = static_cast<size_t>(fs::file_size(file));
    for (auto _ : state) {
        std::unique_ptr<char[]> bytes(new char[size]);
        FILE* in = std::fopen(file.c_str(), "rb");
        const size_t read = std::fread(bytes.get(), 1, size, in);
        std::fclose(in);
        if (read != size)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.get());
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

// Fixed iteration counts keep the slow, disk-heavy runs short; real time counts waiting on I/O
// that CPU time would leave out.
BENCHMARK(BM_CompileProject)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_ImportOnly)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_LoadBigPackage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadBigPackageFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The console reporter, plus the two ratios the targets are about.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps each run's real time per iteration under its full name, which the ratios read in
    // Finalize.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        // The normal table is printed first; the ratio lines follow it.
        ConsoleReporter::Finalize();
        printRatio("compile / decode only", "BM_CompileProject", "BM_DecodeOnly", 1.25);
        printRatio("load big package / read its file", "BM_LoadBigPackage", "BM_ReadBigPackageFile", 1.5);
    }

private:
    void printRatio(const char* what, const std::string& numerator, const std::string& denominator,
                    double target) {
        // Registered names carry suffixes such as the iteration count, so findTime matches by
        // prefix.
        const auto top = findTime(numerator);
        const auto bottom = findTime(denominator);
        // A missing run, for example one left out by a filter, gives 0 and the ratio is skipped
        // instead of dividing by zero.
        if (top <= 0 || bottom <= 0)
            return;
        // Compile at 500 ms against decode at 400 ms would print 1.25, exactly at its target.
        GetOutputStream() << what << ": " << top / bottom << " (target <= " << target << ")\n";
    }
    double findTime(const std::string& prefix) const {
        for (const auto& [name, time] : m_times) {
            if (name.rfind(prefix, 0) == 0)
                return time;
        }
        return 0;
    }
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The tool's console lines would swamp the report: send them away and
    // keep the report on the original standard output.
    std::fflush(stdout);
    // A copy of the original descriptor keeps the terminal or pipe reachable after fd 1 is pointed
    // at /dev/null.
    const int reportFd = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    close(devNull);
    // Reopening the saved descriptor through /proc gives a C++ stream on the original output; this
    // path exists only on Linux.
    std::ofstream report("/proc/self/fd/" + std::to_string(reportFd));

    RatioReporter reporter;
    reporter.SetOutputStream(&report);
    reporter.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The workspace, and with it the runtime, is destroyed here while the runtime's statics still
    // exist, not during static teardown.
    workspaceHolder().reset();
    benchmark::Shutdown();
    return 0;
}
