#pragma once

#include "CFileReader.h"
#include "CMetaData.h"
#include "runtime/CRuntimeObject.h"
#include "runtime/IAsset.h"

#include <string>
#include <vector>

namespace Tavrix {

// Reads a .mpkg file. Never trusts a count or length it has not checked
// against the bytes that remain; on failure error() says why.
class CPackageReader {
public:
    explicit CPackageReader(IFileObject* file) : m_reader(file) {}

    // Magic, version and the stored package name.
    bool readHeader(CString& name);
    // Everything after the header. Assets are made in `owner`'s memory and
    // appended to `assets`; on failure the ones made here are released.
    bool readBody(CMetaData& metaData, CRuntimeObject& owner, std::vector<IAsset*>& assets);

    const std::string& error() const { return m_error; }

private:
    bool fail(const std::string& why);
    bool readCount(uint32_t& count, uint64_t minBytesEach, uint32_t maxCount, const char* what);
    bool readMetaEntry(CMetaData& metaData);
    bool readAsset(CRuntimeObject& owner, IAsset*& asset);
    bool readPayload(IAsset& asset, uint32_t length);

    CFileReader m_reader;
    std::string m_error;
};

} // namespace Tavrix
