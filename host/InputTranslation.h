#pragma once

#include "host/InputQueue.h"
#include "runtime/CInputState.h"

#include <SDL.h>

// Turns one SDL event into input events appended to the queue, keeping the
// current input state up to date. Events of other kinds are ignored.
void translateSdlEvent(const SDL_Event& event, Tavrix::CInputState& current, InputQueue& queue);

// The mouse-button branch of translateSdlEvent with the SDL button mask given
// (the event reads it from SDL_GetMouseState): all five buttons are taken from
// the mask, not from the event.
void translateMouseButtons(Uint32 buttonMask, Tavrix::CInputState& current, InputQueue& queue);

// Appends one event per difference between the parts `next` carries and
// `current`, in the order buttons, position, keys, focus. Changes neither.
void diffInputState(const Tavrix::CInputState& next, const Tavrix::CInputState& current, InputQueue& queue);
