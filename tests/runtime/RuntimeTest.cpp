#include "PackageFixture.h"
#include "tavrix/IGameHost.h"

using namespace Tavrix;

class RuntimeTest : public PackageFixture {
protected:
    // The game module reports its games to the runtime through IGameHost.
    IGameHost* gameHost() { return dynamic_cast<IGameHost*>(runtime); }

    IPackage* reload(const char* name) {
        EXPECT_TRUE(saveSample(name));
        return scanAndLoad(name);
    }
};

// A runtime an application destroys from its own static destructor. Made
// before any image exists, so it is destroyed after every static the runtime
// made later: the image ids its images give back must still have a home.
class RuntimeDestroyedAtExit {
public:
    ~RuntimeDestroyedAtExit() {
        if (runtime)
            destroy(runtime);
    }
    IRuntime* runtime = nullptr;
};
RuntimeDestroyedAtExit runtimeDestroyedAtExit;

TEST(RuntimeExitTest, ARuntimeHoldingImagesCanBeDestroyedFromAStaticDestructor) {
    ASSERT_TRUE(create(&runtimeDestroyedAtExit.runtime));
    CPackageBuilder* builder =
        runtimeDestroyedAtExit.runtime->getPackageManager()->createPackageBuilder("kept until exit");
    const unsigned char pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(builder->createAsset<CImageAsset>("image.tex")
                    ->setImagePixels(eImagePixelFormat_RGBA8, 4, 1, 1, pixel));
    // The fault, if any, shows at exit (a use after free under ASan).
}

TEST(RuntimeInitTest, RefusesANullEnvironment) {
    IRuntime* runtime = nullptr;
    ASSERT_TRUE(create(&runtime));
    EXPECT_FALSE(runtime->init(nullptr));
    EXPECT_NE(runtime->getPackageManager(), nullptr);
    destroy(runtime);
    EXPECT_FALSE(create(nullptr));
}

TEST_F(RuntimeTest, GameLoaderOnlyForLivePackagesWithMainLua) {
    EXPECT_EQ(runtime->getGameLoader(nullptr), nullptr);

    CPackageBuilder* builder = manager->createPackageBuilder("nomain");
    builder->createAsset<CCodeAsset>("other.lua");
    ASSERT_TRUE(builder->save());
    manager->releasePackageBuilder(builder);
    IPackage* noMain = scanAndLoad("nomain");
    ASSERT_NE(noMain, nullptr);
    EXPECT_EQ(runtime->getGameLoader(noMain), nullptr);

    IPackage* package = reload("demo");
    ASSERT_NE(package, nullptr);
    IGameLoader* loader = runtime->getGameLoader(package);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(runtime->getGameLoader(package), loader); // one loader per package
}

TEST_F(RuntimeTest, SupersededPackagesAreFreedOnceTheirGamesAreGone) {
    ASSERT_NE(reload("other"), nullptr);
    for (int cycle = 0; cycle < 200; ++cycle) {
        IPackage* package = reload("demo");
        ASSERT_NE(package, nullptr);
        ASSERT_NE(runtime->getGameLoader(package), nullptr);
        ASSERT_EQ(runtime->getLivePackageCount(), 2u) << cycle;
    }

    // A superseded package stays while a game of it lives.
    IPackage* running = reload("demo");
    gameHost()->onGameCreated(running);
    const CGUID runningAsset = running->getAssetRef(0).getID();
    IPackage* newer = reload("demo");
    ASSERT_NE(newer, running);
    EXPECT_EQ(runtime->getLivePackageCount(), 3u);
    EXPECT_NE(runtime->findAsset(runningAsset), nullptr);
    EXPECT_EQ(running->getAssetCount(), 3u); // still readable
    gameHost()->onGameDestroyed(running);
    ASSERT_NE(reload("demo"), nullptr);
    EXPECT_EQ(runtime->getLivePackageCount(), 2u);
    EXPECT_EQ(runtime->findAsset(runningAsset), nullptr);
}

TEST_F(RuntimeTest, TheNewestPackageOfANameIsNeverFreed) {
    IPackage* package = reload("demo");
    gameHost()->onGameCreated(package);
    gameHost()->onGameDestroyed(package);
    gameHost()->onGameDestroyed(package); // unbalanced: must not underflow into freeing
    ASSERT_NE(reload("other"), nullptr);
    EXPECT_EQ(runtime->getLivePackageCount(), 2u);
    EXPECT_STREQ(*package->getName(), "demo");
}

TEST_F(RuntimeTest, AFailedLoadSupersedesNothing) {
    IPackage* package = reload("demo");
    std::filesystem::resize_file(folder.path() / "demo.mpkg", 30);
    EXPECT_EQ(manager->loadPackage("demo"), nullptr);
    EXPECT_EQ(runtime->getLivePackageCount(), 1u);
    EXPECT_NE(runtime->getGameLoader(package), nullptr);
}
