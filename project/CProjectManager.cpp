/*
 * Finds projects in a two-level folder layout. scanProjects lists the root, and scanProjectFolder
 * lists each subfolder other than "." and "..". Every file there ending in ".mproject" is opened
 * through the environment's file system and loaded. A project that loads is copied into the
 * caller's list; failures are only printed.
 */
#include "project/CProjectManager.h"

#include "env/ConsoleLine.h"
#include "env/NativeEnv.h"
#include "platform/DirectoryListing.h"

CProjectManager::CProjectManager(std::shared_ptr<NativeEnv> environment, const Tavrix::CString& root)
    : m_root(root), m_environment(std::move(environment)) {}

void CProjectManager::scanProjects(std::vector<CProject>& list) const {
    platform::DirectoryListing listing;
    if (!listing.open(*(m_root / "*")))
        return;
    platform::DirectoryEntry entry;
    while (listing.next(entry)) {
        if (!entry.isDirectory)
            continue;
        const Tavrix::CString name(entry.name);
        const Tavrix::CString folder = m_root / name;
        // "." and ".." are directories too, and scanning them would reread the root or its parent.
        if (entry.name == "." || entry.name == "..")
            continue;
        scanProjectFolder(folder, list);
    }
}

void CProjectManager::scanProjectFolder(const Tavrix::CString& folder, std::vector<CProject>& list) const {
    platform::DirectoryListing listing;
    if (!listing.open(*(folder / "*")))
        return;
    platform::DirectoryEntry entry;
    while (listing.next(entry)) {
        if (entry.isDirectory)
            continue;
        const Tavrix::CString path = folder / Tavrix::CString(entry.name);
        if (!Tavrix::CString(entry.name).endsWith(".mproject"))
            continue;
        loadProjectFile(path, folder, list);
    }
}

void CProjectManager::loadProjectFile(const Tavrix::CString& path, const Tavrix::CString& folder,
                                      std::vector<CProject>& list) const {
    writeConsoleLine("PROJECT FILE: " + path.str());
    Tavrix::IFileObject* file = m_environment->getFileSystem()->open(path, 0);
    if (!file) {
        writeConsoleLine(" -failed to open");
        return;
    }
    CProject project(path, folder);
    if (project.load(file)) {
        writeConsoleLine(" -loaded");
        list.push_back(project);
    } else {
        writeConsoleLine(" -failed to load");
    }
    // The file is closed whether or not loading worked.
    m_environment->getFileSystem()->close(file);
}
