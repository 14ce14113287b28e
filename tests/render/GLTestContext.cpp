#include "GLTestContext.h"

#include <cstdio>

bool CGLTestContext::open(bool coreProfile) {
    // Video stays up for the whole test run: bringing SDL down and up again
    // between suites is not reliable under Xvfb.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no video: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_ResetAttributes();
    if (coreProfile) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
        glewExperimental = GL_TRUE; // GLEW's extension probe needs it there
    }
    m_window = SDL_CreateWindow("render test", 0, 0, kTargetSize, kTargetSize,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (m_window == nullptr)
        return false;
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr || glewInit() != GLEW_OK)
        return false;
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kTargetSize, kTargetSize);
    bindTarget();
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        std::printf("offscreen target incomplete: 0x%x, GL error 0x%x\n", status, glGetError());
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void CGLTestContext::close() {
    if (m_context != nullptr) {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_colour);
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    m_context = nullptr;
    m_window = nullptr;
}

void CGLTestContext::bindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

uint32_t CGLTestContext::readPixel(int x, int yFromTop, int windowHeight) const {
    uint32_t pixel = 0;
    glReadPixels(x, windowHeight - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

// SDL's D-Bus connection keeps a block to the end of the process; it is not
// ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
