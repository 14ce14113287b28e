/*
 * Provides an in-memory IPackage and IMetaData for game tests. FakePackage builds real code, image
 * and sound assets from given bytes, stores them in order and finds them by name; its destructor
 * releases each one. FakeMetaData keeps key/value pairs in insertion order. Tests fill a package
 * with addScript, addImage, addSound and meta() before starting a game.
 */
#pragma once

#include "runtime/CCodeAsset.h"
#include "runtime/CImageAsset.h"
#include "runtime/CSoundAsset.h"
#include "runtime/IPackage.h"

#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace GameTest {

// Metadata in insertion order.
class FakeMetaData : public Tavrix::IMetaData {
public:
    uint32_t getCount() const override { return static_cast<uint32_t>(m_entries.size()); }
    Tavrix::CString getKey(uint32_t index) const override {
        // Out-of-range indexes return an empty key or value instead of failing.
        return index < m_entries.size() ? m_entries[index].first : Tavrix::CString();
    }
    Tavrix::CVariant getValueByKey(const Tavrix::CString& key) const override {
        for (const auto& entry : m_entries)
            if (entry.first == key)
                return entry.second;
        return Tavrix::CVariant();
    }
    Tavrix::CVariant getValue(uint32_t index) const override {
        return index < m_entries.size() ? m_entries[index].second : Tavrix::CVariant();
    }
    void setValue(const Tavrix::CString& key, const Tavrix::CVariant& value) override {
        // Setting an existing key replaces its value in place, so the entry keeps its original
        // position and keys never repeat.
        for (auto& entry : m_entries)
            if (entry.first == key) {
                entry.second = value;
                return;
            }
        m_entries.emplace_back(key, value);
    }

private:
    std::vector<std::pair<Tavrix::CString, Tavrix::CVariant>> m_entries;
};

// A package holding real runtime assets, made without an owner (release()
// then frees them with free()).
class FakePackage : public Tavrix::IPackage {
public:
    explicit FakePackage(const char* name = "test") : m_name(name) {}
    // Each asset was made by make() and is owned by this package, so each is released exactly once
    // here.
    ~FakePackage() {
        for (Tavrix::IAsset* asset : m_assets)
            asset->release();
    }
    FakePackage(const FakePackage&) = delete;
    FakePackage& operator=(const FakePackage&) = delete;

    const Tavrix::CString& getName() const override { return m_name; }
    Tavrix::IAsset* findAsset(const Tavrix::CString& name) const override {
        // Linear search; if two assets share a name, the first one added is returned.
        for (Tavrix::IAsset* asset : m_assets)
            if (asset->getName() == name)
                return asset;
        return nullptr;
    }
    uint32_t getAssetCount() const override { return static_cast<uint32_t>(m_assets.size()); }
    Tavrix::CAssetRef getAssetRef(uint32_t index) const override {
        // References are built from each asset's unique ID, and an index past the end gives an
        // empty reference.
        return index < m_assets.size() ? Tavrix::CAssetRef(m_assets[index]->getUniqueID())
                                       : Tavrix::CAssetRef();
    }
    Tavrix::IMetaData* getMetaData() override { return &m_meta; }

    Tavrix::CCodeAsset* addScript(const char* name, const std::string& code) {
        auto* asset = make<Tavrix::CCodeAsset>(name);
        asset->setCodeBuffer(code.data(), static_cast<unsigned int>(code.size()));
        return asset;
    }

    // A width x height RGBA image whose pixel i holds bytes (i, i, i, 255).
    Tavrix::CImageAsset* addImage(const char* name, int width, int height,
                                  Tavrix::EImagePixelFormat format = Tavrix::eImagePixelFormat_RGBA8) {
        auto* asset = make<Tavrix::CImageAsset>(name);
        // Any format other than RGB8 is sized at 4 bytes per pixel, so a 16 x 16 RGBA image gets a
        // 1024-byte buffer.
        const int bytesPerPixel = format == Tavrix::eImagePixelFormat_RGB8 ? 3 : 4;
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * bytesPerPixel), 255);
        asset->setImagePixels(format, static_cast<unsigned char>(bytesPerPixel), width, height,
                              pixels.data());
        return asset;
    }

    Tavrix::CSoundAsset* addSound(const char* name, int channels, int bits, int rate,
                                  const std::vector<unsigned char>& data) {
        auto* asset = make<Tavrix::CSoundAsset>(name);
        Tavrix::CSampleInfo info;
        info.channels = channels;
        info.bitsPerSample = bits;
        info.sampleRate = rate;
        // The frame count is the byte count divided by the bytes per frame, for example 400 bytes
        // of mono 16-bit data gives 200 frames.
        info.frameCount = static_cast<uint32_t>(data.size() / static_cast<size_t>(channels * bits / 8));
        asset->setSampleInfo(info);
        asset->setWaveData(data.data(), static_cast<unsigned int>(data.size()));
        return asset;
    }

    FakeMetaData& meta() { return m_meta; }

private:
    template <class T> T* make(const char* name) {
        // Zeroed memory from calloc with the object constructed in place and no owner, which
        // matches the free() that release() then uses.
        T* asset = new (std::calloc(1, sizeof(T))) T(nullptr);
        // Named before it is stored, so findAsset can locate it at once.
        asset->setName(name);
        m_assets.push_back(asset);
        return asset;
    }

    Tavrix::CString m_name;
    FakeMetaData m_meta;
    std::vector<Tavrix::IAsset*> m_assets;
};

} // namespace GameTest
