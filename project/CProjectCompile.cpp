// Compilation of a project into a saved and reloaded runtime package.
#include "env/ConsoleLine.h"
#include "project/CCompiler.h"
#include "project/CProject.h"
#include "runtime/CCodeAsset.h"
#include "runtime/CImageAsset.h"
#include "runtime/CPackageBuilder.h"
#include "runtime/CSoundAsset.h"
#include "runtime/IRuntime.h"

#include <memory>

namespace {

// What a builder brought back from an earlier save would otherwise sit beside
// this compile's assets; the package holds exactly what imports now.
void dropLoadedAssets(Tavrix::CPackageBuilder& builder) {
    // The loop ends only when removeAsset lowers the count, and it always removes the first asset.
    while (builder.getAssetCount() > 0)
        builder.removeAsset(builder.getAsset(0));
}

template <class T>
void compileEntries(const CProject& project, Tavrix::IRuntime& runtime, Tavrix::CPackageBuilder& builder,
                    CCompiler& compiler, int32_t type, const char* extension) {
    for (int32_t index = 0; index < project.getAssetCount(type); ++index) {
        const CProjectAsset entry = project.getAsset(type, index);
        // The builder name gets the type's extension: a "hero" texture entry becomes "hero.tex".
        T* asset = builder.createAsset<T>(entry.name + extension);
        Tavrix::IMetaData* source = runtime.createMetaData();
        const Tavrix::CString fullPath = project.getFolder() / entry.file;
        writeConsoleLine("COMPILE: " + fullPath.str());

        bool imported = false;
        if (asset && source) {
            // The compiler reads its source path from this "file" key, so the two must match.
            source->setValue(Tavrix::CString("file"), Tavrix::CVariant(fullPath));
            imported = compiler.compileAsset(asset, source);
        }
        // A failed import, asset creation or metadata creation leaves no half-built asset in the
        // package, and the loop goes on to the next entry.
        if (!imported) {
            writeConsoleLine("ERROR: Failed to compile asset: " + entry.file.str());
            if (asset)
                builder.removeAsset(asset);
        }
        if (source)
            runtime.releaseMetaData(source);
    }
}

} // namespace

Tavrix::IPackage* CProject::compile(Tavrix::IRuntime* runtime) const {
    if (!runtime)
        return nullptr;
    Tavrix::IPackageManager* manager = runtime->getPackageManager();
    if (!manager)
        return nullptr;
    Tavrix::CPackageBuilder* builder = manager->createPackageBuilder(getName());
    if (!builder)
        return nullptr;
    // One CCompiler serves every entry. DevIL is initialised once and shut down when compile
    // returns, and no other CCompiler may exist meanwhile.
    auto compiler = std::make_shared<CCompiler>();

    // The builder's earlier state is loaded and then its assets are dropped, so only this
    // compile's imports are saved.
    builder->load();
    dropLoadedAssets(*builder);
    for (const auto& [key, value] : m_metaData)
        builder->getMetaData()->setValue(key, value);

    compileEntries<Tavrix::CImageAsset>(*this, *runtime, *builder, *compiler, Tavrix::eAssetType_Image,
                                        ".tex");
    compileEntries<Tavrix::CSoundAsset>(*this, *runtime, *builder, *compiler, Tavrix::eAssetType_Sound,
                                        ".snd");
    compileEntries<Tavrix::CCodeAsset>(*this, *runtime, *builder, *compiler, Tavrix::eAssetType_Code, ".lua");

    const bool saved = builder->save();
    // The builder is released before the rescan whether or not saving worked. The package is then
    // looked up again by the project's name.
    manager->releasePackageBuilder(builder);
    if (!saved || !manager->scanPackages())
        return nullptr;
    return manager->loadPackage(getName());
}
