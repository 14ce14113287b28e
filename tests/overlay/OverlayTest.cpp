/*
 * Drives COverlay through real Dear ImGui frames with no window behind them. It checks what the
 * overlay drew through the recorder and through Dear ImGui's own window state. The fixture builds
 * a context per test, and each frame() clears the recorded calls, runs drawOverlay on the shared
 * HostState and renders, so recordedLines sees only the last frame. Mouse and key helpers span
 * several frames, and menu and popup positions are worked out from style metrics rather than fixed
 * pixels. Small in-memory implementations of the runtime interfaces give the overlay a package,
 * metadata and assets to describe.
 */
#include "host/Overlay.h"

#include "ImGuiRecorder.h"

#include "runtime/IAsset.h"
#include "runtime/IMetaData.h"
#include "runtime/IPackage.h"
#include "runtime/IRuntime.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using Tavrix::CGUID;
using Tavrix::CString;
using Tavrix::CVariant;

namespace {

class FakeAsset : public Tavrix::IAsset {
public:
    // The ID's sixteen bytes run idByte, idByte+1 up to idByte+15, wrapping past 255, so 0x10
    // prints as 10111213-…-1e1f.
    FakeAsset(const char* name, uint8_t idByte) : m_name(name) {
        for (int i = 0; i < 16; ++i)
            m_id.bytes[i] = static_cast<uint8_t>(idByte + i);
    }
    bool load(Tavrix::IFileObject*) override { return true; }
    bool save(Tavrix::IFileObject*) override { return true; }
    bool validate() override { return true; }
    void release() override {}
    Tavrix::EAssetType getType() const override { return Tavrix::eAssetType_Data; }
    const CGUID& getUniqueID() const override { return m_id; }
    bool isLoaded() const override { return true; }
    bool isNamedAsset() const override { return true; }
    const CString& getName() const override { return m_name; }
    void setUniqueID(const CGUID& id) override { m_id = id; }
    void setLoaded(bool) override {}
    void setName(const CString& name) override { m_name = name; }

private:
    CString m_name;
    CGUID m_id;
};

class FakeMetaData : public Tavrix::IMetaData {
public:
    uint32_t getCount() const override { return static_cast<uint32_t>(m_entries.size()); }
    CString getKey(uint32_t index) const override {
        // Out-of-range indexes give an empty key here and an empty CVariant in getValue.
        return index < m_entries.size() ? m_entries[index].first : "";
    }
    // Lookups by key always come back empty; only index access returns stored values.
    CVariant getValueByKey(const CString&) const override { return CVariant(); }
    CVariant getValue(uint32_t index) const override {
        return index < m_entries.size() ? m_entries[index].second : CVariant();
    }
    // Appends even when the key is already present, so entries keep insertion order and may
    // repeat.
    void setValue(const CString& key, const CVariant& value) override { m_entries.emplace_back(key, value); }

private:
    std::vector<std::pair<CString, CVariant>> m_entries;
};

class FakePackage : public Tavrix::IPackage {
public:
    const CString& getName() const override { return name; }
    // Name lookups always fail; assets are reached through getAssetRef and the runtime.
    Tavrix::IAsset* findAsset(const CString&) const override { return nullptr; }
    uint32_t getAssetCount() const override { return static_cast<uint32_t>(assetIds.size()); }
    Tavrix::CAssetRef getAssetRef(uint32_t index) const override {
        // An index past the end gives a default-constructed reference.
        return index < assetIds.size() ? Tavrix::CAssetRef(assetIds[index]) : Tavrix::CAssetRef();
    }
    Tavrix::IMetaData* getMetaData() override { return &metaData; }

    CString name;
    FakeMetaData metaData;
    std::vector<CGUID> assetIds;
};

// Resolves asset references among the assets it was given.
class FakeRuntime : public Tavrix::IRuntime {
public:
    bool init(Tavrix::IRuntimeEnvironment*) override { return true; }
    Tavrix::IPackageManager* getPackageManager() override { return nullptr; }
    Tavrix::IRuntimeEnvironment* getEnvironment() override { return nullptr; }
    const char* getVersion() const override { return "test"; }
    Tavrix::IMetaData* createMetaData() override { return nullptr; }
    void releaseMetaData(Tavrix::IMetaData*) override {}
    Tavrix::IAsset* findAsset(const CGUID& id) override {
        // Linear search that returns the first asset with the ID. It returns null when none
        // matches, as for the generated ID in the package test.
        for (Tavrix::IAsset* asset : assets)
            if (asset->getUniqueID() == id)
                return asset;
        return nullptr;
    }
    uint32_t getLivePackageCount() const override { return 1; }
    Tavrix::IGameLoader* getGameLoader(Tavrix::IPackage*) override { return nullptr; }

    std::vector<Tavrix::IAsset*> assets;
};

// A Dear ImGui context with no window behind it: frames are built and
// rendered to draw lists; the recorder shows what each window drew.
class OverlayTest : public testing::Test {
protected:
    void SetUp() override {
        m_context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // No settings file is read or written, so window positions don't carry over between tests.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        // Enter is bound to slot kEnterKey, which pressEnter then sets in KeysDown.
        io.KeyMap[ImGuiKey_Enter] = kEnterKey;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Builds the font atlas, which NewFrame needs built; the pixels themselves are unused.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    void TearDown() override { ImGui::DestroyContext(m_context); }

    void frame(int width = 1280, int height = 720) {
        ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        // Clearing first keeps the recorder to this frame's calls only.
        recordedCalls().clear();
        ImGui::NewFrame();
        // Drawing has to sit between NewFrame and Render, which ends the frame.
        overlay.drawOverlay(width, height, state);
        ImGui::Render();
    }

    // Hover, press, release: three frames, the last one's calls recorded.
    void click(ImVec2 position) {
        ImGuiIO& io = ImGui::GetIO();
        // The first frame lets Dear ImGui see the hover, and the press and release then each get a
        // frame of their own.
        io.MousePos = position;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }

    void pressEnter() {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[kEnterKey] = true;
        frame();
        // Releasing in a second frame leaves the key up for later frames.
        io.KeysDown[kEnterKey] = false;
        frame();
    }

    void type(const char* text) {
        // Characters queue in the IO and are applied by the next frame.
        for (const char* c = text; *c; ++c)
            ImGui::GetIO().AddInputCharacter(static_cast<unsigned char>(*c));
        frame();
    }

    static ImGuiWindow* window(const char* name) { return ImGui::FindWindowByName(name); }

    static bool isShown(const char* name) {
        ImGuiWindow* found = window(name);
        // Active means the window was submitted in the latest frame. A popup that was shown once
        // and then closed is still found, so finding it alone is not enough.
        return found && found->Active;
    }

    // The File menu's items, one frame-height row each from the top.
    void chooseFromFileMenu(int row) {
        // A first frame lays out the menu bar, so the click at (15, 10) lands on File.
        frame();
        click(ImVec2(15, 10));
        ImGuiWindow* menu = window("##Menu_00");
        ASSERT_TRUE(menu && menu->Active) << "the File menu is open";
        const float rowHeight = GImGui->FontSize + GImGui->Style.ItemSpacing.y;
        // Aims 20 pixels in and at the middle of the chosen row: row 0 sits half a row height
        // below the start, row 1 one and a half.
        click(ImVec2(menu->DC.CursorStartPos.x + 20, menu->DC.CursorStartPos.y + rowHeight * (row + 0.5f)));
    }

    // A new popup sizes itself over its first frames; later ones show it in place.
    void openNewPackage() {
        chooseFromFileMenu(0);
        // The two extra frames let the popup settle, so positions computed from it hold.
        frame();
        frame();
    }

    // Rows of the popup: the prompt, the name field, the buttons.
    ImVec2 popupField() const {
        const ImVec2 start = window("NewPackage")->DC.CursorStartPos;
        const ImGuiStyle& style = GImGui->Style;
        // Skips the prompt's text line, which is the font size plus item spacing, then goes half a
        // frame height into the field to hit its middle.
        return ImVec2(start.x + 20,
                      start.y + GImGui->FontSize + style.ItemSpacing.y + ImGui::GetFrameHeight() / 2);
    }
    ImVec2 popupButton(const char* label) const {
        const ImGuiStyle& style = GImGui->Style;
        const ImVec2 field = popupField();
        const ImVec2 create(window("NewPackage")->DC.CursorStartPos.x + 10,
                            field.y + ImGui::GetFrameHeight() + style.ItemSpacing.y);
        if (std::string(label) == "Create")
            return create;
        // Cancel follows Create on the same line: Create's width is its text plus frame padding on
        // both sides, then one item spacing separates them.
        const float createWidth = ImGui::CalcTextSize("Create").x + style.FramePadding.x * 2;
        return ImVec2(create.x + createWidth + style.ItemSpacing.x, create.y);
    }

    static constexpr int kEnterKey = 13;
    ImGuiContext* m_context = nullptr;
    HostState state;
    COverlay overlay;
};

struct GeometryCase {
    int width, height;
    ImVec2 pos, size;
};

class StatusWindowGeometry : public OverlayTest, public testing::WithParamInterface<GeometryCase> {};

TEST_P(StatusWindowGeometry, CoversTheRightHalfBelowTheMenuBarEveryFrame) {
    const GeometryCase& c = GetParam();
    // A first frame at 1280 by 720 shows the window is placed again whenever the size changes, not
    // only the first time.
    frame(1280, 720); // placed anew whatever the frame before
    frame(c.width, c.height);
    ImGuiWindow* status = window("TavrixTool");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Pos.x, c.pos.x);
    EXPECT_EQ(status->Pos.y, c.pos.y);
    EXPECT_EQ(status->Size.x, c.size.x);
    EXPECT_EQ(status->Size.y, c.size.y);
    EXPECT_EQ(status->Flags, 263);
}

// The width is halved with integer division and the window placed at width minus that half, so
// 1281 gives x 641 and width 640. The window sits at y 20 with the rest of the height, so a height
// of 601 gives 581.
INSTANTIATE_TEST_SUITE_P(Sizes, StatusWindowGeometry,
                         testing::Values(GeometryCase{1280, 720, {640, 20}, {640, 700}},
                                         GeometryCase{1281, 720, {641, 20}, {640, 700}},
                                         GeometryCase{801, 601, {401, 20}, {400, 581}}));

struct DemoLineCase {
    const char* name;
    bool play, record;
    std::vector<std::string> lines;
};

class DemoLines : public OverlayTest, public testing::WithParamInterface<DemoLineCase> {};

TEST_P(DemoLines, ShowTheFrameCounterInTheModesColourOnlyWhenItsFlagIsSet) {
    const DemoLineCase& c = GetParam();
    state.demo.play = c.play;
    state.demo.record = c.record;
    // Set in every case, so None proves the counter line is left out rather than blank.
    state.demo.frameCounter = 42;
    frame();
    EXPECT_EQ(recordedLines("TavrixTool"), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DemoLines,
    testing::Values(
        DemoLineCase{"None", false, false, {}},
        DemoLineCase{"Play", true, false, {"(0,1,0,1) PLAY DEMO frame 42"}},
        DemoLineCase{"Record", false, true, {"(1,0,0,1) RECORD DEMO frame 42"}},
        DemoLineCase{"Both", true, true, {"(0,1,0,1) PLAY DEMO frame 42", "(1,0,0,1) RECORD DEMO frame 42"}}),
    [](const testing::TestParamInfo<DemoLineCase>& info) { return std::string(info.param.name); });

TEST_F(OverlayTest, DescribesThePackageInIndexOrderSkippingUnresolvedAssets) {
    FakePackage package;
    package.name = "demo";
    package.metaData.setValue("title", CVariant(CString("Demo")));
    package.metaData.setValue("version", CVariant(3LL));
    FakeAsset script("main.lua", 0x10), image("hero.png", 0x40), sound("jump.wav", 0xA0);
    FakeRuntime runtime;
    // Listed in a different order from the package, so the output order must come from the
    // package's indexes.
    runtime.assets = {&sound, &script, &image};
    package.assetIds = {script.getUniqueID(), CGUID::generate(), image.getUniqueID(), sound.getUniqueID()};
    state.currentPackage = &package;
    state.runtime = &runtime;
    // The record line is expected first, before the package lines.
    state.demo.record = true;
    state.demo.frameCounter = 7;
    frame();
    EXPECT_EQ(recordedLines("TavrixTool"), (std::vector<std::string>{
                                               "(1,0,0,1) RECORD DEMO frame 7",
                                               "demo:",
                                               "---",
                                               "title: Demo",
                                               "version: 3",
                                               "---",
                                               "[|] main.lua { 10111213-1415-1617-1819-1a1b1c1d1e1f }",
                                               "[|] hero.png { 40414243-4445-4647-4849-4a4b4c4d4e4f }",
                                               "[|] jump.wav { a0a1a2a3-a4a5-a6a7-a8a9-aaabacadaeaf }",
                                           }));
}

TEST_F(OverlayTest, ShowsRuntimeTextAsItIsNeverAsAFormat) {
    FakePackage package;
    package.name = "100%d %s%n";
    package.metaData.setValue("%x%x", CVariant(CString("%s%s%s")));
    FakeAsset asset("%s.lua", 0x00);
    FakeRuntime runtime;
    runtime.assets = {&asset};
    package.assetIds = {asset.getUniqueID()};
    state.currentPackage = &package;
    state.runtime = &runtime;
    frame();
    EXPECT_EQ(recordedLines("TavrixTool"),
              (std::vector<std::string>{"100%d %s%n:", "---", "%x%x: %s%s%s", "---",
                                        "[|] %s.lua { 00010203-0405-0607-0809-0a0b0c0d0e0f }"}));
}

TEST_F(OverlayTest, DrawsNothingOfAPackageWhenThereIsNone) {
    FakeRuntime runtime;
    state.runtime = &runtime;
    frame();
    EXPECT_TRUE(isShown("TavrixTool"));
    // The status window is submitted but records no calls.
    EXPECT_TRUE(recordedLines("TavrixTool").empty());
}

TEST_F(OverlayTest, NewPackageOpensThePopupInTheSameFrame) {
    frame();
    EXPECT_FALSE(isShown("NewPackage"));
    // Checks run on the frame of the click itself, with no extra frame.
    chooseFromFileMenu(0); // the frame in which the item is chosen
    ASSERT_TRUE(isShown("NewPackage"));
    EXPECT_EQ(recordedLines("NewPackage"),
              (std::vector<std::string>{"Name this package:", "{unnamedPackage}", "[Create] [Cancel]"}));
    const RecordedCall& field =
        *std::find_if(recordedCalls().begin(), recordedCalls().end(),
                      [](const RecordedCall& call) { return call.kind == RecordedCall::InputText; });
    // Buffer size and flags come from the recorded call, exactly as the overlay passed them.
    EXPECT_EQ(field.bufferSize, 64u);
    EXPECT_EQ(field.flags, ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_EnterReturnsTrue);
    // Masking keeps the check to NoResize, whatever other flags are set.
    EXPECT_EQ(window("NewPackage")->Flags & ImGuiWindowFlags_NoResize, ImGuiWindowFlags_NoResize);
    frame();
    EXPECT_TRUE(isShown("NewPackage")) << "stays open until closed";
}

TEST_F(OverlayTest, OpenPackageDoesNothing) {
    chooseFromFileMenu(1);
    frame();
    EXPECT_FALSE(isShown("NewPackage"));
}

TEST_F(OverlayTest, EnterClosesThePopupAndTheTypedNameStaysForTheNextOpening) {
    openNewPackage();
    click(popupField()); // selects the whole text
    type("level2");
    // The typed text has replaced the default name in the overlay's buffer before Enter is
    // pressed.
    EXPECT_STREQ(overlay.getPackageName(), "level2");
    pressEnter();
    EXPECT_FALSE(isShown("NewPackage"));
    EXPECT_TRUE(isShown("TavrixTool"));

    openNewPackage();
    ASSERT_TRUE(isShown("NewPackage"));
    // Index 1 is the name field, after the prompt.
    EXPECT_EQ(recordedLines("NewPackage")[1], "{level2}");
}

class PopupButtons : public OverlayTest, public testing::WithParamInterface<const char*> {};

TEST_P(PopupButtons, CloseThePopupKeepingTheName) {
    openNewPackage();
    click(popupField());
    type("named");
    click(popupButton(GetParam()));
    // One more frame after the release before checking that the popup has gone.
    frame();
    EXPECT_FALSE(isShown("NewPackage"));
    // Both buttons keep what was typed.
    EXPECT_STREQ(overlay.getPackageName(), "named");
}

INSTANTIATE_TEST_SUITE_P(Buttons, PopupButtons, testing::Values("Create", "Cancel"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
