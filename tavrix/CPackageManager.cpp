/*
 * Tracks where packages live. scanPackages opens each .mpkg file on the search paths and records
 * the name stored in its header, and readPackage and loadPackage find the file by that name, read
 * it fully and hand the package to the runtime. savePackage writes into the first search path
 * under a name from CPackageFileName and updates the known list, so no rescan is needed after a
 * save. Builders are owned here until they are released. The file system and logger are fetched
 * from the runtime environment on each call and may be absent.
 */
#include "CPackageManager.h"

#include "CLogText.h"
#include "CPackage.h"
#include "CPackageFileName.h"
#include "CPackageReader.h"
#include "CPackageWriter.h"
#include "CRuntime.h"
#include "runtime/CPackageBuilder.h"

#include <algorithm>

namespace Tavrix {

namespace {

class CFileCollector : public IFileSearchCallback {
public:
    bool onFile(const CString& path) override {
        files.push_back(path);
        return true;
    }
    std::vector<CString> files;
};

// The file system's pattern is folder + "*": a folder needs its separator.
CString searchFolder(const CString& path) {
    // An empty path means the current folder.
    if (path.empty())
        return CString("./");
    return path.endsWith("/") ? path : path + "/";
}

// Closes a file through the file system when it leaves scope.
class CFileCloser {
public:
    CFileCloser(IFileSystem* fileSystem, IFileObject* file) : m_fileSystem(fileSystem), m_file(file) {}
    ~CFileCloser() { m_fileSystem->close(m_file); }
    CFileCloser(const CFileCloser&) = delete;
    CFileCloser& operator=(const CFileCloser&) = delete;

private:
    IFileSystem* m_fileSystem;
    IFileObject* m_file;
};

} // namespace

CPackageManager::CPackageManager(CRuntime& runtime) : m_runtime(runtime) {}

CPackageManager::~CPackageManager() = default;

CPackageBuilder* CPackageManager::createPackageBuilder(const CString& name) {
    // The builder lives until releasePackageBuilder or this manager's destruction, and the
    // returned pointer dangles after either one.
    m_builders.push_back(std::make_unique<CPackageBuilder>(this, name));
    return m_builders.back().get();
}

void CPackageManager::releasePackageBuilder(CPackageBuilder* builder) {
    auto found =
        std::find_if(m_builders.begin(), m_builders.end(),
                     [&](const std::unique_ptr<CPackageBuilder>& owned) { return owned.get() == builder; });
    if (found != m_builders.end())
        m_builders.erase(found);
}

void CPackageManager::addSearchPath(const CString& path) {
    // Duplicate paths are ignored so a scan does not index the same files twice. Order matters
    // because the first path is the save folder.
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), path) == m_searchPaths.end())
        m_searchPaths.push_back(path);
}

bool CPackageManager::scanPackages() {
    // The known list is rebuilt from scratch, so a package whose file has gone drops out.
    m_known.clear();
    IFileSystem* files = fileSystem();
    if (!files)
        return false;
    bool searched = false;
    for (const CString& path : m_searchPaths) {
        CFileCollector collector;
        // search is called first so that one failing path does not skip the rest. The result is
        // true if any path could be searched.
        searched = files->search(&collector, searchFolder(path).get(), ".mpkg") || searched;
        for (const CString& file : collector.files)
            indexFile(file);
    }
    return searched;
}

CString CPackageManager::getKnownPackageName(uint32_t index) const {
    return index < m_known.size() ? m_known[index].name : CString();
}

CString CPackageManager::getKnownPackageFile(uint32_t index) const {
    return index < m_known.size() ? m_known[index].file : CString();
}

IPackage* CPackageManager::loadPackage(const CString& name) {
    auto package = std::make_unique<CPackage>(name, getLogger());
    // On failure the package is destroyed here; readBody has already released any assets it read.
    if (!readPackage(name, package->metaData(), *package, package->assets()))
        return nullptr;
    package->indexAssets();
    return m_runtime.adoptPackage(std::move(package));
}

ILogger* CPackageManager::getLogger() const {
    IRuntimeEnvironment* environment = m_runtime.getEnvironment();
    return environment ? environment->getLogger() : nullptr;
}

bool CPackageManager::readPackage(const CString& name, CMetaData& metaData, CRuntimeObject& owner,
                                  std::vector<IAsset*>& assets) {
    const CString file = findFile(name);
    IFileSystem* files = fileSystem();
    if (file.empty() || !files)
        return false;
    IFileObject* stream = files->open(file, 0);
    if (!stream) {
        logError("Cannot open package file " + file.str());
        return false;
    }
    CFileCloser closer(files, stream);
    CPackageReader reader(stream);
    CString storedName;
    // The name stored in the file must still match the name it was indexed under, because the file
    // may have been rewritten since the scan.
    if (!reader.readHeader(storedName) || storedName != name || !reader.readBody(metaData, owner, assets)) {
        // An empty reader error means only the name check failed.
        logError("Corrupt package file " + file.str() + ": " +
                 (reader.error().empty() ? "it no longer holds package " + name.str() : reader.error()));
        // Clears any metadata that was read before the failure.
        metaData.clear();
        return false;
    }
    return true;
}

bool CPackageManager::hasReadablePackage(const CString& name) {
    const CString file = findFile(name);
    if (file.empty())
        return false;
    CString storedName;
    if (!readStoredName(file, storedName))
        return false;
    if (storedName != name) {
        logError("Corrupt package file " + file.str() + ": it no longer holds package " + name.str());
        return false;
    }
    return true;
}

bool CPackageManager::savePackage(const CString& name, const IMetaData& metaData,
                                  const std::vector<IAsset*>& assets) {
    IFileSystem* files = fileSystem();
    if (!files)
        return false;
    if (m_searchPaths.empty()) {
        logError("Cannot save package " + name.str() + ": no search path");
        return false;
    }
    const CString path = savePathFor(name);
    IFileObject* stream = files->open(path, 1);
    if (!stream) {
        logError("Cannot write package file " + path.str());
        return false;
    }
    std::string error;
    const bool written = CPackageWriter::write(stream, name, metaData, assets, error);
    // Closes the file before logging or updating the list, whether or not the write succeeded.
    files->close(stream);
    if (!written) {
        logError("Failed to write package file " + path.str() + ": " + error);
        return false;
    }
    // An older entry for this name, which may point at another file, gives way to the path just
    // written.
    m_known.erase(std::remove_if(m_known.begin(), m_known.end(),
                                 [&](const KnownPackage& known) { return known.name == name; }),
                  m_known.end());
    m_known.push_back({name, path});
    return true;
}

IFileSystem* CPackageManager::fileSystem() const {
    IRuntimeEnvironment* environment = m_runtime.getEnvironment();
    return environment ? environment->getFileSystem() : nullptr;
}

void CPackageManager::logError(const std::string& text) const {
    if (ILogger* logger = getLogger())
        logger->log(CLogText::printable(text).c_str(), eLogLevel_Error);
}

void CPackageManager::indexFile(const CString& file) {
    CString name;
    if (readStoredName(file, name))
        remember(name, file);
}

void CPackageManager::remember(const CString& name, const CString& file) {
    auto known =
        std::find_if(m_known.begin(), m_known.end(), [&](const KnownPackage& k) { return k.name == name; });
    if (known == m_known.end()) {
        m_known.push_back({name, file});
        return;
    }
    // Two files hold the same name: the one a save of that name writes wins.
    if (file == savePathFor(name))
        known->file = file;
}

CString CPackageManager::savePathFor(const CString& name) const {
    if (m_searchPaths.empty())
        return CString();
    // The first search path is the save folder; for example, path "packs" and name "game" give
    // "packs" joined with "game.mpkg".
    return m_searchPaths.front() / CPackageFileName::fromPackageName(name);
}

CString CPackageManager::findFile(const CString& name) const {
    for (const KnownPackage& known : m_known)
        if (known.name == name)
            return known.file;
    return CString();
}

bool CPackageManager::readStoredName(const CString& file, CString& name) {
    IFileSystem* files = fileSystem();
    IFileObject* stream = files ? files->open(file, 0) : nullptr;
    if (!stream) {
        logError("Cannot open package file " + file.str());
        return false;
    }
    CFileCloser closer(files, stream);
    CPackageReader reader(stream);
    // Only the header is read, so a scan does not pay for reading full package bodies.
    if (reader.readHeader(name))
        return true;
    logError("Corrupt package file " + file.str() + ": " + reader.error());
    return false;
}

} // namespace Tavrix
