#pragma once

#include "runtime/CString.h"
#include "runtime/IPackage.h"

#include <cstdint>

namespace Tavrix {

class CPackageBuilder;

// Finds, saves and loads packages (".mpkg" files) on the search paths.
class IPackageManager {
public:
    virtual CPackageBuilder* createPackageBuilder(const CString& name) = 0; // slot 0
    virtual void releasePackageBuilder(CPackageBuilder* builder) = 0;       // slot 1
    // A folder; packages are saved into the first one added.
    virtual void addSearchPath(const CString& path) = 0;           // slot 2
    virtual uint32_t getKnownPackageCount() const = 0;             // slot 3: packages the last scan found
    virtual bool scanPackages() = 0;                               // slot 4
    virtual CString getKnownPackageName(uint32_t index) const = 0; // slot 5
    virtual CString getKnownPackageFile(uint32_t index) const = 0; // slot 6
    // Loads the package whose stored name is `name`, or null.
    virtual IPackage* loadPackage(const CString& name) = 0; // slot 7

protected:
    ~IPackageManager() = default;
};

} // namespace Tavrix
