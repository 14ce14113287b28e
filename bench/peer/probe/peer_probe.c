/* LD_PRELOAD probe for finding where the tool's frame time goes without
 * changing it: each variable below drops one thing the tool asks of GL.
 *   PEER_PROBE_NO_MSAA=1   multisampling samples and buffers asked for are 0
 *   PEER_PROBE_NO_DEPTH=1  no depth buffer is asked for, and glClear leaves
 *                          out the depth bit
 * Build: make -C bench/peer/probe   Use: run.py --ours-env LD_PRELOAD=... */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>

typedef unsigned int GLbitfield;
enum { SDL_GL_DEPTH_SIZE = 6, SDL_GL_MULTISAMPLEBUFFERS = 13, SDL_GL_MULTISAMPLESAMPLES = 14 };
enum { GL_DEPTH_BUFFER_BIT = 0x00000100 };

static int enabled(const char* name) {
    const char* value = getenv(name);
    return value != NULL && value[0] == '1';
}

int SDL_GL_SetAttribute(int attribute, int value) {
    static int (*real)(int, int);
    if (real == NULL)
        real = (int (*)(int, int))dlsym(RTLD_NEXT, "SDL_GL_SetAttribute");
    if (enabled("PEER_PROBE_NO_MSAA") &&
        (attribute == SDL_GL_MULTISAMPLESAMPLES || attribute == SDL_GL_MULTISAMPLEBUFFERS))
        value = 0;
    if (enabled("PEER_PROBE_NO_DEPTH") && attribute == SDL_GL_DEPTH_SIZE)
        value = 0;
    return real(attribute, value);
}

void glClear(GLbitfield mask) {
    static void (*real)(GLbitfield);
    if (real == NULL)
        real = (void (*)(GLbitfield))dlsym(RTLD_NEXT, "glClear");
    if (enabled("PEER_PROBE_NO_DEPTH"))
        mask &= ~(GLbitfield)GL_DEPTH_BUFFER_BIT;
    real(mask);
}
