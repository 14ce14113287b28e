/*
 * Checks the runtime's small value types one behaviour at a time: path joining and suffixes on
 * CString, text and equality of CVariant, the form and uniqueness of generated CGUIDs, the
 * projection CMatrix4 builds, how CInputState records and merges input, and which bits
 * CRenderState reports as changed. Each test builds its values fresh, so no test depends on
 * another's state or order. Table-driven tests stream the failing case's inputs after the check,
 * so a mismatch names the pair that broke.
 */
#include "runtime/CGUID.h"
#include "runtime/CInputEvent.h"
#include "runtime/CInputState.h"
#include "runtime/CMatrix4.h"
#include "runtime/CRenderState.h"
#include "runtime/CString.h"
#include "runtime/CVariant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <set>

using namespace Tavrix;

TEST(CStringTest, JoinsPathsWithOneSeparator) {
    // Each case pairs two path parts with the single path expected from joining them with the /
    // operator.
    struct Case {
        const char* left;
        const char* right;
        const char* joined;
    } cases[] = {
        {"projects", "demo", "projects/demo"},
        {"projects/", "demo", "projects/demo"},
        {".", "demo.mpkg", "./demo.mpkg"},
        {"", "main.lua", "main.lua"}, // never turns a relative path absolute
        {"a/b", "gfx/player.png", "a/b/gfx/player.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string((CString(c.left) / c.right).get()), c.joined) << c.left << " / " << c.right;
}

TEST(CStringTest, EndsWithAndChopRight) {
    EXPECT_TRUE(CString("demo.mpkg").endsWith(".mpkg"));
    // Suffix matching is case-sensitive.
    EXPECT_FALSE(CString("demo.MPKG").endsWith(".mpkg"));
    EXPECT_FALSE(CString("pkg").endsWith(".mpkg"));
    // An empty suffix matches any string.
    EXPECT_TRUE(CString("x").endsWith(""));
    EXPECT_STREQ(*CString("demo.mpkg").chopRight(5), "demo");
    // Chopping the whole length, or more than it, leaves an empty string rather than failing.
    EXPECT_STREQ(*CString(".mpkg").chopRight(5), "");
    EXPECT_STREQ(*CString("abc").chopRight(10), "");
    EXPECT_TRUE(CString("a") < CString("b"));
    // Ordering puts a prefix before the longer string that starts with it.
    EXPECT_TRUE(CString("a") < CString("ab"));
    EXPECT_EQ(CString("a") + "b", CString("ab"));
}

TEST(CVariantTest, ToStringByKind) {
    EXPECT_STREQ(*CVariant().toString(), "");
    EXPECT_STREQ(*CVariant(42LL).toString(), "42");
    // This value's negation overflows a long long, so its text must still come out whole.
    EXPECT_STREQ(*CVariant(std::numeric_limits<long long>::min()).toString(), "-9223372036854775808");
    EXPECT_STREQ(*CVariant(CString("text")).toString(), "text");
    EXPECT_STREQ(*CVariant(0.5f).toString(), "0.5");
    // Whole floats print with no trailing dot or zeros.
    EXPECT_STREQ(*CVariant(2.0f).toString(), "2");
    // Shortest text that reads back the same float.
    const float awkward = 0.1f;
    EXPECT_STREQ(*CVariant(awkward).toString(), "0.1");
    // One third has no short exact text, so this case checks that the text reads back as the same
    // float instead of comparing strings.
    EXPECT_EQ(std::strtof(CVariant(1.0f / 3.0f).toString().get(), nullptr), 1.0f / 3.0f);
}

TEST(CVariantTest, EqualityNeedsSameKindAndValue) {
    EXPECT_EQ(CVariant(1LL), CVariant(1LL));
    // The same numeric value held as different kinds compares unequal.
    EXPECT_NE(CVariant(1LL), CVariant(1.0f));
    EXPECT_NE(CVariant(CString("1")), CVariant(1LL));
    CVariant changed(5LL);
    // set replaces the kind as well as the value, as the next two checks show.
    changed.set(CString("now text"));
    EXPECT_EQ(changed.type(), eVariantType_String);
    EXPECT_EQ(changed, CVariant(CString("now text")));
}

TEST(CGUIDTest, GeneratesVersion4IdsInCanonicalForm) {
    // Lowercase only; the third group must start with the version digit 4, and the fourth with one
    // of 8, 9, a or b.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const CGUID id = CGUID::generate();
        const std::string text = id.tostring().get();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_FALSE(id.isNull());
        seen.insert(text);
    }
    // A thousand distinct texts means no id repeated within the run.
    EXPECT_EQ(seen.size(), 1000u);
    // A default-constructed id is the null one, and its text is all zeros.
    EXPECT_TRUE(CGUID().isNull());
    EXPECT_STREQ(*CGUID().tostring(), "00000000-0000-0000-0000-000000000000");
}

TEST(CMatrix4Test, RendererProjectionMapsGameCornersToViewportCorners) {
    const float width = 400.0f, height = 300.0f;
    CMatrix4 projection;
    CMatrix4::orthographic(0.0f, 100.0f, 0.0f, width, 0.0f, height, projection);
    // Game y grows downward: y=0 lands at NDC +1, the top, and the centre (200,150) lands at 0,0.
    struct Case {
        float x, y, ndcX, ndcY;
    } cases[] = {{0, 0, -1, 1},
                 {width, 0, 1, 1},
                 {0, height, -1, -1},
                 {width, height, 1, -1},
                 {width / 2, height / 2, 0, 0}};
    for (const Case& c : cases) {
        float clip[4];
        projection.transform(c.x, c.y, 0.0f, clip);
        // Dividing by w gives the normalized coordinates the viewport maps.
        EXPECT_NEAR(clip[0] / clip[3], c.ndcX, 1e-6) << c.x << "," << c.y;
        EXPECT_NEAR(clip[1] / clip[3], c.ndcY, 1e-6) << c.x << "," << c.y;
        EXPECT_GT(clip[2] / clip[3], -1.0f); // depth 0 strictly inside the clip volume
        EXPECT_LT(clip[2] / clip[3], 1.0f);
    }
}

TEST(CMatrix4Test, IdentityIsColumnMajorIdentity) {
    CMatrix4 m;
    // In a 4x4 matrix the diagonal sits at indices 0, 5, 10 and 15, the multiples of 5 below 16.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

TEST(CInputStateTest, SettersMarkTheirPartAndMergeCopiesOnlyCarriedParts) {
    CInputState current;
    current.setKey(4, true);
    current.setMousePosition(10, 20);

    CInputState next;
    // A fresh state carries no parts.
    EXPECT_EQ(next.setMask, 0);
    next.setMouseButton(eMouseButton_Right, true);
    next.setMouseIsFocused(true);
    // Each setter ORs in the bit of the part it touched, here mouse buttons and focus.
    EXPECT_EQ(next.setMask, eInputStatePart_MouseButtons | eInputStatePart_Focus);

    // Merge copies only the parts whose bits are set in next's mask, and ORs the masks together.
    current.merge(next);
    EXPECT_TRUE(current.isMouseButtonDown(eMouseButton_Right));
    EXPECT_TRUE(current.isFocused(eFocusElement_Mouse));
    EXPECT_TRUE(current.isKeyDown(4)); // not carried by `next`: kept
    EXPECT_EQ(current.mouseX, 10.0f);  // likewise
    EXPECT_EQ(current.setMask, eInputStatePart_MouseButtons | eInputStatePart_Focus | eInputStatePart_Keys |
                                   eInputStatePart_MousePosition);
}

TEST(CInputStateTest, ApplyEventIgnoresOutOfRangeCodesAndUnknownTypes) {
    CInputState state;
    // Key 255 is rejected, while 254 below is accepted.
    state.applyEvent(CInputEvent::generateKeyEvent(255, true));
    // Button codes 5 and 200 are out of range; X2 below is accepted.
    state.applyEvent(CInputEvent::generateMouseButtonEvent(static_cast<EMouseButton>(5), true));
    state.applyEvent(CInputEvent::generateMouseButtonEvent(static_cast<EMouseButton>(200), true));
    // Focus element 2 is out of range; Keyboard below is accepted.
    state.applyEvent(CInputEvent::generateFocusEvent(static_cast<EFocusElement>(2), true));
    CInputEvent unknown = CInputEvent::generateKeyEvent(3, true);
    unsigned char raw[sizeof(CInputEvent)];
    // The first byte is overwritten through a byte copy, which the test takes to be the event's
    // type, so applyEvent meets a type no factory produces.
    std::memcpy(raw, &unknown, sizeof(raw));
    raw[0] = 77; // a type no factory makes, as a corrupt demo file may hold
    std::memcpy(&unknown, raw, sizeof(raw));
    state.applyEvent(unknown);
    // None of the rejected events may have left a trace in any part of the state.
    EXPECT_EQ(state.mouseButtons, 0);
    EXPECT_EQ(state.focus, 0);
    for (int key = 0; key < kInputKeyCount; ++key)
        EXPECT_EQ(state.keys[key], 0) << key;

    state.applyEvent(CInputEvent::generateKeyEvent(254, true));
    state.applyEvent(CInputEvent::generateMouseButtonEvent(eMouseButton_X2, true));
    state.applyEvent(CInputEvent::generateFocusEvent(eFocusElement_Keyboard, true));
    // The last two arguments become the absolute mouse position, 30 and 40.
    state.applyEvent(CInputEvent::generateMouseMovementEvent(1, 2, 30, 40));
    EXPECT_TRUE(state.isKeyDown(254));
    EXPECT_TRUE(state.isMouseButtonDown(eMouseButton_X2));
    EXPECT_TRUE(state.isFocused(eFocusElement_Keyboard));
    EXPECT_EQ(state.mouseX, 30.0f);
    EXPECT_EQ(state.mouseY, 40.0f);
    // A release event clears the key again.
    state.applyEvent(CInputEvent::generateKeyEvent(254, false));
    EXPECT_FALSE(state.isKeyDown(254));
}

TEST(CRenderStateTest, ChangeFlagsNameWhatDiffers) {
    const CRenderState base(eBlendMode_Alpha, 1);
    // Bit 1 marks a blend mode change and bit 2 a change in the second constructor argument; when
    // both differ the flags are 3.
    EXPECT_EQ(base.getStateChangeFlags(base), 0u);
    EXPECT_EQ(CRenderState(eBlendMode_Additive, 1).getStateChangeFlags(base), 1u);
    EXPECT_EQ(CRenderState(eBlendMode_Alpha, 2).getStateChangeFlags(base), 2u);
    EXPECT_EQ(CRenderState(eBlendMode_Additive, 0).getStateChangeFlags(base), 3u);
}
