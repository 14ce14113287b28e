#include "GLTestContext.h"

#include <cstdio>

bool CGLTestContext::open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no video: %s\n", SDL_GetError());
        return false;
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
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void CGLTestContext::close() {
    if (m_context != nullptr) {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_colour);
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

void CGLTestContext::bindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

uint32_t CGLTestContext::readPixel(int x, int yFromTop, int windowHeight) const {
    uint32_t pixel = 0;
    glReadPixels(x, windowHeight - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}
