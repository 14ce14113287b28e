#pragma once

#include "project/CProjectAsset.h"
#include "runtime/CString.h"
#include "runtime/CVariant.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Tavrix {
class IFileObject;
class IPackage;
class IRuntime;
} // namespace Tavrix

// One project file in memory: metadata and the image, sound and script
// entries it names.
class CProject {
public:
    CProject(const Tavrix::CString& path, const Tavrix::CString& folder);

    // Fills the project from an open project file positioned at its start.
    bool load(Tavrix::IFileObject* file);

    // The "name" metadata when it is a string, else the project file path.
    Tavrix::CString getName() const;
    const Tavrix::CString& getPath() const { return m_path; }
    const Tavrix::CString& getFolder() const { return m_folder; }
    const std::map<Tavrix::CString, Tavrix::CVariant>& getMetaData() const { return m_metaData; }

    // Prints " -> key = value"; an existing key keeps its value.
    void setMetaData(const Tavrix::CString& key, const Tavrix::CVariant& value);
    // Ignored when the type's list already names the same file.
    void addAsset(int32_t type, const Tavrix::CString& name, const Tavrix::CString& file);
    int32_t getAssetCount(int32_t type) const;
    CProjectAsset getAsset(int32_t type, int32_t index) const;

    // Builds, saves and loads back the project's package; null on failure.
    Tavrix::IPackage* compile(Tavrix::IRuntime* runtime) const;

private:
    Tavrix::CString m_path;
    Tavrix::CString m_folder;
    std::map<Tavrix::CString, Tavrix::CVariant> m_metaData;
    std::map<int32_t, std::vector<CProjectAsset>> m_assets;
};
