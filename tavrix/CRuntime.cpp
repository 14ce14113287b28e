/*
 * Keeps every adopted package in load order, each with a game loader made on first request and a
 * count of live games that the loaders report through the host callbacks. Adopting a package marks
 * older ones with the same name superseded. Superseded packages with no live games are dropped at
 * the next adoption. Asset lookup searches the newest package first, and metadata objects handed
 * out stay owned here until released.
 */
#include "CRuntime.h"

#include "game/CGameLoader.h"

#include <algorithm>

namespace Tavrix {

CRuntime::CRuntime() : m_packageManager(std::make_unique<CPackageManager>(*this)) {}

CRuntime::~CRuntime() {
    // Loaders (and the games they still hold) go before the packages they run.
    for (auto& live : m_packages)
        live->loader.reset();
    m_packages.clear();
    // The package manager, which was made with a reference to this runtime, goes last.
    m_packageManager.reset();
}

bool CRuntime::init(IRuntimeEnvironment* environment) {
    if (!environment)
        return false;
    m_environment = environment;
    return true;
}

IMetaData* CRuntime::createMetaData() {
    // Each CMetaData lives in its own heap block, so returned pointers stay valid when the vector
    // grows.
    m_metaData.push_back(std::make_unique<CMetaData>());
    return m_metaData.back().get();
}

void CRuntime::releaseMetaData(IMetaData* metaData) {
    auto found =
        std::find_if(m_metaData.begin(), m_metaData.end(),
                     [&](const std::unique_ptr<CMetaData>& owned) { return owned.get() == metaData; });
    // Unknown or already released pointers are ignored.
    if (found != m_metaData.end())
        m_metaData.erase(found);
}

IAsset* CRuntime::findAsset(const CGUID& id) {
    // Newest first: a reloaded package's assets shadow their old copies.
    for (auto live = m_packages.rbegin(); live != m_packages.rend(); ++live)
        if (IAsset* asset = (*live)->package->findAssetById(id))
            return asset;
    return nullptr;
}

IGameLoader* CRuntime::getGameLoader(IPackage* package) {
    LivePackage* live = find(package);
    // Only a package holding "main.lua" gets a loader; null or unknown packages give null.
    if (!live || !live->package->findAsset("main.lua"))
        return nullptr;
    // Made on the first request and reused on every later one.
    if (!live->loader)
        live->loader = std::make_unique<CGameLoader>(*this, live->package.get());
    return live->loader.get();
}

ILogger* CRuntime::getLogger() {
    return m_environment ? m_environment->getLogger() : nullptr;
}

void CRuntime::onGameCreated(IPackage* package) {
    if (LivePackage* live = find(package))
        ++live->liveGames;
}

void CRuntime::onGameDestroyed(IPackage* package) {
    // The loader calling us is still on the stack: freeing waits for the next
    // load or the runtime's end.
    if (LivePackage* live = find(package))
        live->liveGames = std::max(0, live->liveGames - 1);
}

CPackage* CRuntime::adoptPackage(std::unique_ptr<CPackage> package) {
    // Packages are matched by name only, so every older load of that name is marked.
    for (auto& live : m_packages)
        if (live->package->getName() == package->getName())
            live->superseded = true;
    // Runs before the new package is added, so it can never free it. An old package that still has
    // live games stays until a later adoption finds it idle.
    freeIdleSupersededPackages();
    auto live = std::make_unique<LivePackage>();
    live->package = std::move(package);
    m_packages.push_back(std::move(live));
    return m_packages.back()->package.get();
}

CRuntime::LivePackage* CRuntime::find(const IPackage* package) {
    if (!package)
        return nullptr;
    for (auto& live : m_packages)
        if (live->package.get() == package)
            return live.get();
    return nullptr;
}

void CRuntime::freeIdleSupersededPackages() {
    m_packages.erase(std::remove_if(m_packages.begin(), m_packages.end(),
                                    [](const std::unique_ptr<LivePackage>& live) {
                                        return live->superseded && live->liveGames == 0;
                                    }),
                     m_packages.end());
}

} // namespace Tavrix
