#pragma once
// An on-screen area that turns finger drags (and, when asked, left-button mouse drags) into look
// input: a drag that starts inside feeds its two axes until the finger lifts. The area is the
// object's place in the UI: put the pad under a Canvas and size it with a RectLayout, so it sits
// with the rest of the HUD at any window size; UI buttons drawn over it keep their presses.
// Switching the component off stops it at once, a drag in progress included.

#include <string>

#include "engine/core/component.h"
#include "engine/input/drag_area.h"
#include "engine/registry/type_registry.h"

namespace engine {

class Input;

class TouchPad : public Component, public DragArea {
  public:
    std::string axisX = "Mouse X1";
    std::string axisY = "Mouse Y1";  // up is positive
    // Axis units per pixel of the 1280 x 720 reference screen dragged.
    float sensitivity = 0.02f;
    // The desktop's mouse already looks through its own bindings; a pad takes it only if asked.
    bool acceptMouse = false;

    ~TouchPad() override;
    void enabled() override;
    void disabled() override;

    bool beginDrag(Vec2 point, Vec2 screen) override;
    bool acceptsMouse() const override { return acceptMouse; }
    void dragged(Input& input, Vec2 delta) override;

    static void reflect(TypeBuilder<TouchPad>& t);

  private:
    Input* input_ = nullptr;
    // Reference pixels per window point, as laid out when the drag began.
    Vec2 toReference_{1, 1};
};

// Registers TouchPad.
void registerTouchPadTypes();

}  // namespace engine
