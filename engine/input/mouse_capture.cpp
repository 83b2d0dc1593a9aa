/*
 * Passes the component's enabling and disabling on to the input as its wish for a captured mouse,
 * when a scene with a game is there.
 */
#include "engine/input/mouse_capture.h"

#include "engine/core/game.h"
#include "engine/input/input.h"

namespace engine {

void MouseCapture::enabled() {
    if (scene() && scene()->hasGame()) Input::of(game()).setMouseCaptureWanted(true);
}

void MouseCapture::disabled() {
    if (scene() && scene()->hasGame()) Input::of(game()).setMouseCaptureWanted(false);
}

}  // namespace engine
