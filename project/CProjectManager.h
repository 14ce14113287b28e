#pragma once

#include "project/CProject.h"
#include "runtime/CString.h"

#include <memory>
#include <vector>

class NativeEnv;

// Finds the project files one folder below the root and loads them.
class CProjectManager {
public:
    CProjectManager(std::shared_ptr<NativeEnv> environment, const Tavrix::CString& root);

    // Appends every project that loaded, in listing order.
    void scanProjects(std::vector<CProject>& list) const;
    void scanProjectFolder(const Tavrix::CString& folder, std::vector<CProject>& list) const;

private:
    void loadProjectFile(const Tavrix::CString& path, const Tavrix::CString& folder,
                         std::vector<CProject>& list) const;

    Tavrix::CString m_root;
    std::shared_ptr<NativeEnv> m_environment;
};
