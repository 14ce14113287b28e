/*
 * Writes a package: magic, version, name, metadata entries (key, type tag, value), then an asset
 * count and, for each asset, its type, name, unique ID, payload length and payload. Each asset is
 * saved twice, first into a counting sink to learn its length and then into the real file, and the
 * two lengths must match. Limits on the counts and on a running size estimate keep the output
 * within what the reader accepts.
 */
#include "CPackageWriter.h"

#include "CCountingFile.h"
#include "CFileWriter.h"
#include "CPackageFormat.h"

#include <limits>

namespace Tavrix {

namespace {

// Largest int32_t value, about 2 GiB; the running size estimate is checked against it.
constexpr uint64_t kMaxFileSize = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

// Types other than integer, float and string are written as a bare None tag with no value bytes
// after it.
void writeMetaEntry(CFileWriter& writer, const CString& key, const CVariant& value) {
    writer.writeString(key);
    switch (value.type()) {
    case eVariantType_Integer:
        writer.writeU8(eVariantType_Integer);
        writer.writeI64(value.getInteger());
        break;
    case eVariantType_Float:
        writer.writeU8(eVariantType_Float);
        writer.writeF32(value.getFloat());
        break;
    case eVariantType_String:
        writer.writeU8(eVariantType_String);
        writer.writeString(value.getString());
        break;
    default:
        writer.writeU8(eVariantType_None);
        break;
    }
}

void writeMetaData(CFileWriter& writer, const IMetaData& metaData) {
    writer.writeU32(metaData.getCount());
    for (uint32_t i = 0; i < metaData.getCount(); ++i)
        writeMetaEntry(writer, metaData.getKey(i), metaData.getValue(i));
}

} // namespace

bool CPackageWriter::write(IFileObject* file, const CString& name, const IMetaData& metaData,
                           const std::vector<IAsset*>& assets, std::string& error) {
    // Never write what the reader would refuse.
    if (metaData.getCount() > CPackageFormat::kMaxMetaEntries || assets.size() > CPackageFormat::kMaxAssets) {
        error = "too many metadata entries or assets";
        return false;
    }
    CFileWriter writer(file);
    writer.writeBytes(CPackageFormat::kMagic, sizeof(CPackageFormat::kMagic));
    writer.writeU32(CPackageFormat::kVersion);
    writer.writeString(name);
    writeMetaData(writer, metaData);
    writer.writeU32(static_cast<uint32_t>(assets.size()));
    uint64_t total = 0;
    for (IAsset* asset : assets) {
        // A dry run gives the payload length, which precedes the payload.
        CCountingFile sizer;
        if (!asset->save(&sizer)) {
            error = "asset " + asset->getName().str() + " could not be written";
            return false;
        }
        const uint64_t length = sizer.written();
        // The estimate adds the payload, the name length and the fixed per-asset minimum; header
        // and metadata bytes are not counted.
        total += length + asset->getName().length() + CPackageFormat::kMinAssetBytes;
        if (total > kMaxFileSize) {
            error = "the package is larger than 2 GiB";
            return false;
        }
        writer.writeI32(asset->getType());
        writer.writeString(asset->getName());
        writer.writeBytes(asset->getUniqueID().bytes, sizeof(asset->getUniqueID().bytes));
        // The cast cannot truncate: total, which includes length, was just checked against
        // kMaxFileSize.
        writer.writeU32(static_cast<uint32_t>(length));
        // A failed header write stops the loop, and the final check reports it as "write failed".
        if (!writer.ok())
            break;
        // The second save goes to the real file through a counter, so the bytes it produced can be
        // compared with the dry run.
        CCountingFile payload(file);
        if (!asset->save(&payload)) {
            error = "asset " + asset->getName().str() + " could not be written";
            return false;
        }
        // A save that produces a different amount the second time would leave the length field
        // wrong and misalign every later record, so it is an error.
        if (payload.written() != length) {
            error = "asset " + asset->getName().str() + " changed while it was written";
            return false;
        }
    }
    if (!writer.ok())
        error = "write failed";
    return writer.ok();
}

} // namespace Tavrix
