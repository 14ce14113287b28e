/*
 * Parses the package layout from CPackageFormat through m_reader. readHeader checks the magic,
 * version and name, then readBody reads the metadata entries and asset records in order, so
 * readBody must follow a successful readHeader on the same reader. Each failure goes through fail,
 * which keeps only the first message along with its byte offset. Every count and length is checked
 * against the bytes left before anything is allocated, and a failed asset read releases every
 * asset added by this call.
 */
#include "CPackageReader.h"

#include "CAssetFactory.h"
#include "CBoundedFile.h"
#include "CLogText.h"
#include "CPackageFormat.h"
#include "runtime/CImageAsset.h"

#include <cstring>

namespace Tavrix {

namespace {

// Asset names in messages come from the file.
std::string shortName(const CString& name) {
    return CLogText::printable(name.str(), 80);
}

} // namespace

bool CPackageReader::fail(const std::string& why) {
    // Only the first message is kept, so the reported offset points to where parsing first failed.
    if (m_error.empty())
        m_error = why + " (at byte " + std::to_string(m_reader.position()) + ")";
    return false;
}

bool CPackageReader::readHeader(CString& name) {
    char magic[sizeof(CPackageFormat::kMagic)];
    if (!m_reader.readBytes(magic, sizeof(magic)) ||
        std::memcmp(magic, CPackageFormat::kMagic, sizeof(magic)) != 0)
        return fail("not a package file");
    uint32_t version;
    if (!m_reader.readU32(version))
        return fail("truncated header");
    if (version != CPackageFormat::kVersion)
        return fail("unsupported format version " + std::to_string(version));
    if (!m_reader.readString(name))
        return fail("truncated package name");
    return true;
}

bool CPackageReader::readCount(uint32_t& count, uint64_t minBytesEach, uint32_t maxCount, const char* what) {
    if (!m_reader.readU32(count))
        return fail(std::string("truncated ") + what + " count");
    if (count > maxCount)
        return fail(std::string(what) + " count " + std::to_string(count) + " is over the limit of " +
                    std::to_string(maxCount));
    // Each entry needs at least minBytesEach bytes, so, for example, 100 bytes left allow at most
    // 20 metadata entries of 5 bytes. Dividing avoids overflowing count * minBytesEach.
    if (count > m_reader.remaining() / minBytesEach)
        return fail(std::string(what) + " count " + std::to_string(count) + " exceeds the file");
    return true;
}

bool CPackageReader::readBody(CMetaData& metaData, CRuntimeObject& owner, std::vector<IAsset*>& assets) {
    uint32_t metaCount;
    if (!readCount(metaCount, CPackageFormat::kMinMetaEntryBytes, CPackageFormat::kMaxMetaEntries,
                   "metadata"))
        return false;
    for (uint32_t i = 0; i < metaCount; ++i)
        if (!readMetaEntry(metaData))
            return false;

    uint32_t assetCount;
    if (!readCount(assetCount, CPackageFormat::kMinAssetBytes, CPackageFormat::kMaxAssets, "asset"))
        return false;
    // assets may already hold entries from the caller, and only those from firstNew on belong to
    // this call.
    const size_t firstNew = assets.size();
    for (uint32_t i = 0; i < assetCount; ++i) {
        IAsset* asset = nullptr;
        // readAsset has already released its own asset on failure, so only the assets pushed
        // earlier are released here.
        if (!readAsset(owner, asset)) {
            for (size_t k = firstNew; k < assets.size(); ++k)
                assets[k]->release();
            assets.resize(firstNew);
            return false;
        }
        assets.push_back(asset);
    }
    // Trailing bytes make the whole file count as corrupt.
    if (m_reader.remaining() != 0)
        return fail("unexpected bytes after the last asset");
    return true;
}

bool CPackageReader::readMetaEntry(CMetaData& metaData) {
    CString key;
    uint8_t kind;
    if (!m_reader.readString(key) || !m_reader.readU8(kind))
        return fail("truncated metadata entry");
    CVariant value;
    switch (kind) {
    // A None entry has no value bytes and stores an empty variant.
    case eVariantType_None:
        break;
    case eVariantType_Integer: {
        int64_t number;
        if (!m_reader.readI64(number))
            return fail("truncated metadata value");
        value.set(static_cast<long long>(number));
        break;
    }
    case eVariantType_Float: {
        float number;
        if (!m_reader.readF32(number))
            return fail("truncated metadata value");
        value.set(number);
        break;
    }
    case eVariantType_String: {
        CString text;
        if (!m_reader.readString(text))
            return fail("truncated metadata value");
        value.set(text);
        break;
    }
    default:
        return fail("unknown metadata kind " + std::to_string(kind));
    }
    // A repeated key replaces the earlier value in place.
    metaData.setValue(key, value);
    return true;
}

bool CPackageReader::readAsset(CRuntimeObject& owner, IAsset*& asset) {
    int32_t type;
    CString name;
    CGUID id;
    uint32_t payloadLength;
    if (!m_reader.readI32(type) || !m_reader.readString(name) ||
        !m_reader.readBytes(id.bytes, sizeof(id.bytes)) || !m_reader.readU32(payloadLength))
        return fail("truncated asset record");
    // This is checked before the asset is created, so an oversized length allocates nothing.
    if (payloadLength > m_reader.remaining())
        return fail("asset " + shortName(name) + " is longer than the file");
    asset = CAssetFactory::create(type, owner);
    if (!asset)
        return fail("asset " + shortName(name) + " has unknown type " + std::to_string(type));
    auto* image = dynamic_cast<CImageAsset*>(asset);
    // Id 0 means the pool had no id left, since acquire returns 0 in that case.
    if (image && image->getID() == 0) {
        asset->release();
        asset = nullptr;
        return fail("no image id left for asset " + shortName(name));
    }
    asset->setName(name);
    asset->setUniqueID(id);
    if (!readPayload(*asset, payloadLength)) {
        asset->release();
        asset = nullptr;
        return fail("asset " + shortName(name) + " has a corrupt payload");
    }
    asset->setLoaded(true);
    return true;
}

bool CPackageReader::readPayload(IAsset& asset, uint32_t length) {
    // The asset reads straight from the file into its own buffers.
    CBoundedFile payload(m_reader.file(), length);
    // The asset must consume exactly its payload, because leftover bytes would be misread as the
    // next record.
    const bool loaded = asset.load(&payload) && payload.tell() == static_cast<int32_t>(length);
    return loaded && m_reader.skipConsumed(length);
}

} // namespace Tavrix
