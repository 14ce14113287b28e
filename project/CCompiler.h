#pragma once

#include "runtime/IAssetCompiler.h"

namespace Tavrix {
class CCodeAsset;
class CImageAsset;
class CSoundAsset;
class CString;
} // namespace Tavrix

// Imports asset source files into runtime assets: scripts as bytes, images
// through DevIL as 8-bit RGBA, WAV sounds through SDL as signed PCM. DevIL
// is initialised for the compiler's life, so only one may exist at a time.
class CCompiler final : public Tavrix::IAssetCompiler {
public:
    CCompiler();
    ~CCompiler();

    CCompiler(const CCompiler&) = delete;
    CCompiler& operator=(const CCompiler&) = delete;

    // The asset's source file is the "file" entry of `metadata`.
    bool compileAsset(Tavrix::IAsset* asset, Tavrix::IMetaData* metadata) override;

    bool compileCode(Tavrix::CCodeAsset* asset, Tavrix::IMetaData* metadata);
    bool compileImage(Tavrix::CImageAsset* asset, Tavrix::IMetaData* metadata);
    bool compileSound(Tavrix::CSoundAsset* asset, Tavrix::IMetaData* metadata);
};
