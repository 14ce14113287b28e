#pragma once

#include "host/HostState.h"

// Brings up SDL, the tool's window, its GL context (current on this thread,
// vertical sync on), the GL entry points and the ImGui SDL2/OpenGL 3 binding.
// 0 on success; 1 after an error box when the window can't be created.
int initWindow(HostState& state);

// Shows the pending SDL error, if any, in a box naming `line`, then clears it.
void checkSdlError(int line);

// Shutdown comes in two halves with the renderer released between them: the
// binding needs the context to free its GL objects, and so does the renderer.
void shutdownImGuiBinding();
void shutdownWindow(HostState& state);
