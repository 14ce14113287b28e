/*
 * Builds the tool's ImGui interface each frame: a main menu bar, a modal that asks for a package
 * name, and a status window. The New Package menu item only sets a flag. drawOverlay opens the
 * popup from that flag at top level, because ImGui matches OpenPopup and BeginPopupModal by ID
 * stack, and inside a menu that stack differs. The status window covers the right half below the
 * menu bar. It shows the demo status and, when a package is loaded, the package's name, its
 * metadata pairs and its assets.
 */
#include "host/Overlay.h"

#include "runtime/CAssetRef.h"
#include "runtime/CVariant.h"

#include <imgui.h>

namespace {

constexpr float kMenuBarHeight = 20.0f;
constexpr float kNameFieldWidth = 200.0f;
constexpr ImGuiWindowFlags kStatusWindowFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
const ImVec4 kPlayColour(0.0f, 1.0f, 0.0f, 1.0f);
const ImVec4 kRecordColour(1.0f, 0.0f, 0.0f, 1.0f);

// Both lines can show at once when record and play are both set.
void drawDemoLines(const DemoState& demo) {
    if (demo.play)
        ImGui::TextColored(kPlayColour, "PLAY DEMO frame %u", demo.frameCounter);
    if (demo.record)
        ImGui::TextColored(kRecordColour, "RECORD DEMO frame %u", demo.frameCounter);
}

// A package without metadata shows nothing between the two separators.
void drawMetaData(Tavrix::IPackage& package) {
    const Tavrix::IMetaData* metaData = package.getMetaData();
    if (!metaData)
        return;
    for (uint32_t i = 0; i < metaData->getCount(); ++i) {
        const Tavrix::CString key = metaData->getKey(i);
        const Tavrix::CString value = metaData->getValue(i).toString();
        ImGui::Text("%s: %s", *key, *value);
    }
}

// An asset whose reference does not resolve through the runtime is skipped. Its index is still
// used up, so the button ids stay tied to asset positions.
void drawAssets(const Tavrix::IPackage& package, Tavrix::IRuntime* runtime) {
    for (uint32_t i = 0; i < package.getAssetCount(); ++i) {
        const Tavrix::IAsset* asset = package.getAssetRef(i).get(runtime);
        if (!asset)
            continue;
        // Every button shares the label "|", so the pushed index gives each one a distinct id;
        // without it, ImGui would treat all the buttons as one.
        ImGui::PushID(static_cast<int>(i));
        ImGui::Button("|");
        ImGui::PopID();
        ImGui::SameLine();
        const Tavrix::CString id = asset->getUniqueID().tostring();
        ImGui::Text("%s { %s }", *asset->getName(), *id);
    }
}

void drawPackage(Tavrix::IPackage& package, Tavrix::IRuntime* runtime) {
    ImGui::Text("%s:", *package.getName());
    ImGui::Separator();
    drawMetaData(package);
    ImGui::Separator();
    drawAssets(package, runtime);
}

} // namespace

void COverlay::drawOverlay(int width, int height, const HostState& state) {
    drawMenuBar();
    if (m_newPackageRequest) {
        // The flag is cleared as soon as it is used, so one click opens the popup once.
        m_newPackageRequest = false;
        ImGui::OpenPopup(kNewPackagePopupName);
    }
    drawNewPackagePopup();
    drawStatusWindow(width, height, state);
}

void COverlay::drawMenuBar() {
    if (!ImGui::BeginMainMenuBar())
        return;
    if (ImGui::BeginMenu("File")) {
        if (ImGui::MenuItem("New Package"))
            m_newPackageRequest = true;
        ImGui::MenuItem("Open Package");
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
}

// Naming only: nothing is created from the typed name yet.
void COverlay::drawNewPackagePopup() {
    // This returns false while the popup is closed, so nothing is drawn until drawOverlay opens
    // it.
    if (!ImGui::BeginPopupModal(kNewPackagePopupName, nullptr, ImGuiWindowFlags_NoResize))
        return;
    ImGui::PushItemWidth(kNameFieldWidth);
    ImGui::Text("Name this package:");
    // No visible label; ImGui needs an id that isn't empty at a window's root.
    if (ImGui::InputText("##packageName", m_packageName, sizeof(m_packageName),
                         ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_EnterReturnsTrue))
        ImGui::CloseCurrentPopup();
    ImGui::PopItemWidth();
    if (ImGui::Button("Create"))
        ImGui::CloseCurrentPopup();
    ImGui::SameLine();
    if (ImGui::Button("Cancel"))
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void COverlay::drawStatusWindow(int width, int height, const HostState& state) {
    // Example: width 1280 and height 720 give a 640 x 700 window at (640, 20). With an odd width
    // of 1281, half is 640 and x is 641, so the window still reaches the right edge.
    const int half = width / 2;
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(width - half), kMenuBarHeight), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(half), static_cast<float>(height) - kMenuBarHeight),
                             ImGuiCond_Always);
    ImGui::Begin(kStatusWindowName, nullptr, kStatusWindowFlags);
    drawDemoLines(state.demo);
    if (state.currentPackage)
        drawPackage(*state.currentPackage, state.runtime);
    ImGui::End();
}
