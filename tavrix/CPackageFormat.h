#pragma once

#include <cstdint>

namespace Tavrix {

// The .mpkg layout, all numbers little-endian:
//   magic (8 bytes), version (u32), package name (u32 length + bytes),
//   metadata count (u32), per entry: key (string), kind (u8), value
//     (int64 | float32 | string | nothing),
//   asset count (u32), per asset: type (i32), name (string), id (16 bytes),
//     payload length (u32), payload (the asset's own save()).
struct CPackageFormat {
    static constexpr char kMagic[8] = {'T', 'V', 'X', 'P', 'K', 'G', '\r', '\n'};
    static constexpr uint32_t kVersion = 1;
    static constexpr uint64_t kMinMetaEntryBytes = 4 + 1;
    static constexpr uint64_t kMinAssetBytes = 4 + 4 + 16 + 4;
    // Tiny entries cost far more in memory than on disk: a cap keeps a hostile
    // file from turning into gigabytes. Real packages hold a handful.
    static constexpr uint32_t kMaxMetaEntries = 1u << 16;
    static constexpr uint32_t kMaxAssets = 1u << 20;
};

} // namespace Tavrix
