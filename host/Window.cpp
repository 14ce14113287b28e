/*
 * Brings up and tears down SDL, the tool's window, its GL context, GLEW and the ImGui binding.
 * Framebuffer attributes are set before the window is created, since SDL reads them when it
 * creates the window and context. The context must exist before glewInit and the GL3 binding load
 * their entry points. Teardown runs in two steps so that the renderer can free its GL objects
 * while the context still exists.
 */
#include "host/Window.h"

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr size_t kSdlErrorTextSize = 4096;

void setFramebufferAttributes() {
    // A double buffer, a 24-bit depth buffer and four samples per pixel for multisampling.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
}

SDL_Window* createToolWindow() {
    return SDL_CreateWindow("Tavrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                            kWindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
}

void initImGuiBinding(const HostState& state) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui_ImplSDL2_InitForOpenGL(state.window, state.glContext);
    // The GL3 backend puts this GLSL version line at the top of its shaders.
    ImGui_ImplOpenGL3_Init("#version 330");
}

} // namespace

int initWindow(HostState& state) {
    SDL_Init(SDL_INIT_EVERYTHING); // a failure here shows up in the first check below
    setFramebufferAttributes();
    state.window = createToolWindow();
    if (state.window == nullptr) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", "Failed To Init SDL_Window", nullptr);
        SDL_Quit();
        return 1;
    }
    checkSdlError(151);
    state.glContext = SDL_GL_CreateContext(state.window);
    checkSdlError(153);
    // A swap interval of 1 makes each buffer swap wait for vertical sync.
    SDL_GL_SetSwapInterval(1);
    glewInit();
    initImGuiBinding(state);
    return 0;
}

void checkSdlError(int line) {
    const char* error = SDL_GetError();
    if (error == nullptr || *error == '\0')
        return;
    char text[kSdlErrorTextSize];
    // snprintf cuts a longer message to fit the buffer and always adds the terminator.
    std::snprintf(text, sizeof text, "SDL_Error: %s + line: %i", error, line);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SDL Error", text, nullptr);
    SDL_ClearError();
}

void shutdownImGuiBinding() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void shutdownWindow(HostState& state) {
    // The context is deleted before the window it was created for, and SDL_Quit comes last.
    SDL_GL_DeleteContext(state.glContext);
    SDL_DestroyWindow(state.window);
    state.glContext = nullptr;
    state.window = nullptr;
    SDL_Quit();
}
