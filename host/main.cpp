/*
 * SDL_MAIN_HANDLED keeps this main; SDL_SetMainReady replaces SDL's own entry point.
 */
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "host/Startup.h"

int main(int argc, char** argv) {
    SDL_SetMainReady();
    return runTool(argc, argv);
}
