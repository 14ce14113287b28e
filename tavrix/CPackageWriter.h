#pragma once

#include "runtime/CString.h"
#include "runtime/IAsset.h"
#include "runtime/IFileObject.h"
#include "runtime/IMetaData.h"

#include <string>
#include <vector>

namespace Tavrix {

// Writes a .mpkg file (layout in CPackageFormat.h).
class CPackageWriter {
public:
    static bool write(IFileObject* file, const CString& name, const IMetaData& metaData,
                      const std::vector<IAsset*>& assets, std::string& error);
};

} // namespace Tavrix
