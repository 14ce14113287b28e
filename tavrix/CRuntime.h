#pragma once

#include "CMetaData.h"
#include "CPackage.h"
#include "CPackageManager.h"
#include "IGameHost.h"
#include "runtime/IRuntime.h"

#include <memory>
#include <vector>

namespace Tavrix {

class CGameLoader;

// The runtime. Owns every package it loaded with its game loader. A package
// superseded by a newer load of the same name is freed, with its loader, once
// no game of it is alive; the newest package of a name lives until the end.
class CRuntime : public IRuntime, public IGameHost {
public:
    CRuntime();
    ~CRuntime() override;
    CRuntime(const CRuntime&) = delete;
    CRuntime& operator=(const CRuntime&) = delete;

    bool init(IRuntimeEnvironment* environment) override;
    IPackageManager* getPackageManager() override { return m_packageManager.get(); }
    IRuntimeEnvironment* getEnvironment() override { return m_environment; }
    const char* getVersion() const override { return "Tavrix reference runtime 1.0"; }
    IMetaData* createMetaData() override;
    void releaseMetaData(IMetaData* metaData) override;
    IAsset* findAsset(const CGUID& id) override;
    uint32_t getLivePackageCount() const override { return static_cast<uint32_t>(m_packages.size()); }
    IGameLoader* getGameLoader(IPackage* package) override;

    ILogger* getLogger() override;
    void onGameCreated(IPackage* package) override;
    void onGameDestroyed(IPackage* package) override;

    // Takes a freshly loaded package; earlier ones of its name are superseded.
    CPackage* adoptPackage(std::unique_ptr<CPackage> package);

private:
    struct LivePackage {
        std::unique_ptr<CPackage> package;
        std::unique_ptr<CGameLoader> loader;
        int liveGames = 0;
        bool superseded = false;
    };

    LivePackage* find(const IPackage* package);
    void freeIdleSupersededPackages();

    IRuntimeEnvironment* m_environment = nullptr;
    std::unique_ptr<CPackageManager> m_packageManager;
    std::vector<std::unique_ptr<LivePackage>> m_packages;
    std::vector<std::unique_ptr<CMetaData>> m_metaData;
};

} // namespace Tavrix
