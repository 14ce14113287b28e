#include "host/Window.h"
#include "render/CRendererGL.h"

#include <gtest/gtest.h>

#include <imgui.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A message box blocks until someone closes it: each case runs in a child
// process that a timer ends if it ever blocks.
constexpr unsigned kChildSeconds = 20;

[[noreturn]] void finish(bool passed, const char* what) {
    if (!passed)
        std::fprintf(stderr, "FAILED: %s\n", what);
    std::_Exit(passed ? 0 : 1);
}

void withoutDisplay() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

// With a display a box would appear and block; nothing pending, nothing shown.
void checkWithNothingPending() {
    alarm(kChildSeconds);
    SDL_ClearError();
    checkSdlError(151);
    finish(SDL_GetError()[0] == '\0', "no error stays no error");
}

// Without a display the box can't appear and returns at once; the error must
// still be cleared so it isn't reported twice.
void checkClearsWhatItShowed() {
    alarm(kChildSeconds);
    withoutDisplay();
    SDL_SetError("left over from SDL_Init");
    checkSdlError(153);
    finish(SDL_GetError()[0] == '\0', "the shown error is cleared");
}

TEST(CheckSdlErrorTest, NothingPendingShowsNothing) {
    EXPECT_EXIT(checkWithNothingPending(), ::testing::ExitedWithCode(0), "");
}

TEST(CheckSdlErrorTest, ClearsTheErrorItShowed) {
    EXPECT_EXIT(checkClearsWhatItShowed(), ::testing::ExitedWithCode(0), "");
}

void openAndCloseTheWindow() {
    alarm(kChildSeconds);
    if (getenv("DISPLAY") == nullptr)
        finish(true, "");
    HostState state;
    if (initWindow(state) != 0)
        finish(false, "initWindow");
    int width = 0, height = 0, x = 0, y = 0;
    SDL_GetWindowSize(state.window, &width, &height);
    SDL_GetWindowPosition(state.window, &x, &y);
    SDL_Rect display{};
    SDL_GetDisplayBounds(0, &display);
    const Uint32 flags = SDL_GetWindowFlags(state.window);
    if (std::string(SDL_GetWindowTitle(state.window)) != "Tavrix")
        finish(false, "title");
    if (width != 1280 || height != 720)
        finish(false, "size");
    if (display.w >= 1280 && x != display.x + (display.w - 1280) / 2)
        finish(false, "centred");
    if (!(flags & SDL_WINDOW_RESIZABLE) || !(flags & SDL_WINDOW_OPENGL))
        finish(false, "flags");
    if (state.glContext == nullptr || SDL_GL_GetCurrentContext() != state.glContext)
        finish(false, "context");
    if (ImGui::GetCurrentContext() == nullptr)
        finish(false, "ImGui context");
    {
        // The renderer's shaders need the context to take "#version 150 core".
        CRendererGL renderer;
        renderer.resize(1280, 720);
        GLint linked = GL_FALSE, program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetProgramiv(static_cast<GLuint>(program), GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE)
            finish(false, "renderer program");
    }
    shutdownImGuiBinding();
    if (ImGui::GetCurrentContext() != nullptr)
        finish(false, "ImGui shut down");
    shutdownWindow(state);
    finish(state.window == nullptr && state.glContext == nullptr, "window closed");
}

TEST(InitWindowTest, OpensTheToolWindowWithAContextAndTheOverlayBinding) {
    EXPECT_EXIT(openAndCloseTheWindow(), ::testing::ExitedWithCode(0), "");
}

} // namespace
