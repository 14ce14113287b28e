#pragma once

#include "host/HostState.h"

// The tool's own interface over the game: File menu, New Package popup and the
// status window. Built once per frame between the binding's new frame and
// ImGui::Render.
class COverlay {
public:
    void drawOverlay(int width, int height, const HostState& state);

private:
    bool m_newPackageRequest = false;
    char m_packageName[64] = "unnamedPackage";
};
