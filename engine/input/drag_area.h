#pragma once
// An area of the screen that takes finger (and optionally mouse) drags; the input subsystem
// routes every drag that starts inside it there until the finger lifts, before the frame's
// components run. Touch pads are drag areas.

#include "engine/core/math.h"

namespace engine {

class Input;

class DragArea {
  public:
    virtual ~DragArea() = default;
    // A pointer went down at `point` (`point` and `screen` are window pixels, origin top left):
    // true when the area takes the drag, keeping what it needs to scale the moves that follow.
    virtual bool beginDrag(Vec2 point, Vec2 screen) = 0;
    // Whether a drag with the left mouse button counts as well as a finger.
    virtual bool acceptsMouse() const = 0;
    // A captured pointer moved by `delta` window pixels (y down).
    virtual void dragged(Input& input, Vec2 delta) = 0;
};

}  // namespace engine
