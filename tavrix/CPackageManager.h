#pragma once

#include "CMetaData.h"
#include "runtime/IPackageManager.h"
#include "runtime/IRuntimeEnvironment.h"

#include <memory>
#include <string>
#include <vector>

namespace Tavrix {

class CPackage;
class CRuntime;
class CRuntimeObject;
class IAsset;

// Finds packages on the search paths by the name stored inside each file,
// saves into the first search path, and hands loaded packages to the runtime.
class CPackageManager final : public IPackageManager {
public:
    explicit CPackageManager(CRuntime& runtime);
    ~CPackageManager();
    CPackageManager(const CPackageManager&) = delete;
    CPackageManager& operator=(const CPackageManager&) = delete;

    CPackageBuilder* createPackageBuilder(const CString& name) override;
    void releasePackageBuilder(CPackageBuilder* builder) override;
    void addSearchPath(const CString& path) override;
    uint32_t getKnownPackageCount() const override { return static_cast<uint32_t>(m_known.size()); }
    bool scanPackages() override;
    CString getKnownPackageName(uint32_t index) const override;
    CString getKnownPackageFile(uint32_t index) const override;
    IPackage* loadPackage(const CString& name) override;

    // For package builders.
    ILogger* getLogger() const;
    bool readPackage(const CString& name, CMetaData& metaData, CRuntimeObject& owner,
                     std::vector<IAsset*>& assets);
    bool savePackage(const CString& name, const IMetaData& metaData, const std::vector<IAsset*>& assets);
    // True when the last scan found a file holding this name whose header
    // reads; a broken one gets an error line.
    bool hasReadablePackage(const CString& name);

private:
    struct KnownPackage {
        CString name;
        CString file;
    };

    IFileSystem* fileSystem() const;
    void logError(const std::string& text) const;
    void indexFile(const CString& file);
    void remember(const CString& name, const CString& file);
    CString savePathFor(const CString& name) const;
    CString findFile(const CString& name) const;
    bool readStoredName(const CString& file, CString& name);

    CRuntime& m_runtime;
    std::vector<CString> m_searchPaths;
    std::vector<KnownPackage> m_known;
    std::vector<std::unique_ptr<CPackageBuilder>> m_builders;
};

} // namespace Tavrix
