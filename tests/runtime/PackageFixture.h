/*
 * Gives each package test a fresh runtime whose package manager searches only a new temporary
 * folder, plus helpers that save a sample package and list, read or truncate the files on disk.
 * SetUp creates the runtime and initialises it with the test environment's file system and logger.
 * Only then does it take the package manager and add the folder. TearDown destroys the runtime
 * before the folder member deletes the files. Tests save through a builder, call scanPackages so
 * the manager learns the names on disk, and then load by name.
 */
#pragma once

#include "TempFolder.h"
#include "TestEnvironment.h"
#include "runtime/CCodeAsset.h"
#include "runtime/CImageAsset.h"
#include "runtime/CPackageBuilder.h"
#include "runtime/CSoundAsset.h"
#include "runtime/Tavrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A runtime over a temporary folder, the package manager's only search path.
class PackageFixture : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test before its body runs, so a failed create or init never
    // reaches the manager calls.
    void SetUp() override {
        ASSERT_TRUE(Tavrix::create(&runtime));
        ASSERT_TRUE(runtime->init(&environment));
        manager = runtime->getPackageManager();
        manager->addSearchPath(Tavrix::CString(folder.path().string().c_str()));
    }
    void TearDown() override { Tavrix::destroy(runtime); }

    // Saves a package holding one asset of each kind (and "main.lua" code);
    // with `withMetaData`, metadata of every kind.
    bool saveSample(const Tavrix::CString& name, bool withMetaData = true, const char* code = "x = 1") {
        Tavrix::CPackageBuilder* builder = manager->createPackageBuilder(name);
        if (withMetaData) {
            builder->getMetaData()->setValue("none", Tavrix::CVariant());
            builder->getMetaData()->setValue("int", Tavrix::CVariant(-1234567890123LL));
            builder->getMetaData()->setValue("float", Tavrix::CVariant(0.1f));
            builder->getMetaData()->setValue("string",
                                             Tavrix::CVariant(Tavrix::CString("text with \0 zero")));
        }
        auto* script = builder->createAsset<Tavrix::CCodeAsset>("main.lua");
        script->setCodeBuffer(code, static_cast<unsigned>(std::strlen(code)));
        // Twenty-four bytes: 4 bytes per pixel for a 2 by 3 image, matching the arguments given to
        // setImagePixels below.
        const unsigned char pixels[2 * 3 * 4] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
        builder->createAsset<Tavrix::CImageAsset>("player.tex")
            ->setImagePixels(Tavrix::eImagePixelFormat_RGBA8, 4, 2, 3, pixels);
        auto* sound = builder->createAsset<Tavrix::CSoundAsset>("hit.snd");
        Tavrix::CSampleInfo info;
        info.frameCount = 3;
        info.channels = 2;
        info.sampleRate = 22050;
        info.bitsPerSample = 16;
        sound->setSampleInfo(info);
        // 3 frames of 2 channels at 16 bits are 3*2*2 = 12 bytes, exactly the size of this buffer.
        const unsigned char samples[12] = {0, 1, 2, 3, 4, 5, 250, 251, 252, 253, 254, 255};
        sound->setWaveData(samples, sizeof(samples));
        const bool saved = builder->save();
        // The builder is released whatever save returned; only the result is kept.
        manager->releasePackageBuilder(builder);
        return saved;
    }

    Tavrix::IPackage* scanAndLoad(const Tavrix::CString& name) {
        manager->scanPackages();
        return manager->loadPackage(name);
    }

    // Lists only the top level of the folder, so a package written into a subfolder would not be
    // counted.
    std::vector<std::filesystem::path> filesInFolder() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files.push_back(entry.path());
        return files;
    }

    static std::vector<char> readBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes, size_t count) {
        // trunc empties the file first, so a count below the original size leaves a truncated
        // copy; count must not exceed bytes.size().
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(count));
    }

    TempFolder folder;
    TestEnvironment environment;
    Tavrix::IRuntime* runtime = nullptr;
    Tavrix::IPackageManager* manager = nullptr;
};
