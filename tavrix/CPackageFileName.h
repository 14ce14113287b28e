#pragma once

#include "runtime/CString.h"

namespace Tavrix {

// The file name a package is saved under. Package names are any text; the
// file name never holds a separator, never is "." or "..", never starts with
// '.', so a save always stays inside its folder. Names that had to be changed
// get a hash of the full name so that different names stay apart.
class CPackageFileName {
public:
    static CString fromPackageName(const CString& packageName);
};

} // namespace Tavrix
