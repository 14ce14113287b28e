#pragma once

#include <GL/glew.h>
#include <SDL.h>

#include <cstdint>

// A hidden window with a current GL context and GLEW loaded, plus an
// offscreen colour target, so pixels read back do not depend on a visible
// window or multisampling.
class CGLTestContext {
public:
    static constexpr int kTargetSize = 256;

    // False with a message when no display or GL context is available. A
    // core profile has no default vertex array object.
    bool open(bool coreProfile = false);
    void close();

    void bindTarget();
    // The pixel at window column x and row y counted from the window's top,
    // for a window `windowHeight` rows high whose bottom-left is the target's.
    uint32_t readPixel(int x, int yFromTop, int windowHeight) const;

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
};

// Packs r, g, b, a as glReadPixels returns them in RGBA byte order.
constexpr uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
