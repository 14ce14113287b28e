#pragma once

#include "host/HostState.h"

// The tool's own interface over the game: File menu, New Package popup and the
// status window. Built once per frame between the binding's new frame and
// ImGui::Render.
class COverlay {
public:
    static constexpr const char* kStatusWindowName = "TavrixTool";
    static constexpr const char* kNewPackagePopupName = "NewPackage";

    void drawOverlay(int width, int height, const HostState& state);

    // The text typed into the New Package popup (kept between openings).
    const char* getPackageName() const { return m_packageName; }

private:
    void drawMenuBar();
    void drawNewPackagePopup();
    void drawStatusWindow(int width, int height, const HostState& state);

    bool m_newPackageRequest = false;
    char m_packageName[64] = "unnamedPackage";
};
