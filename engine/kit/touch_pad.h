#pragma once
// An on-screen area that turns finger drags (and, when asked, left-button mouse drags) into look
// input: a drag that starts inside feeds its two axes until the finger lifts. The area is set
// by anchors (fractions of the screen, origin top left) plus offsets in pixels of the 1280x720
// reference, which scale with the screen's height. Switching the component off stops it at once.

#include <string>

#include "engine/core/component.h"
#include "engine/input/drag_area.h"
#include "engine/registry/type_registry.h"

namespace engine {

class Input;

class TouchPad : public Component, public DragArea {
  public:
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
    std::string axisX = "Mouse X1";
    std::string axisY = "Mouse Y1";  // up is positive
    // Axis units per reference pixel dragged.
    float sensitivity = 0.02f;
    // The desktop's mouse already looks through its own bindings; a pad takes it only if asked.
    bool acceptMouse = false;

    static constexpr float kReferenceHeight = 720;

    ~TouchPad() override;
    void enabled() override;
    void disabled() override;

    bool containsPoint(Vec2 point, Vec2 screen) const override;
    bool acceptsMouse() const override { return acceptMouse; }
    void dragged(Input& input, Vec2 delta, Vec2 screen) override;

    static void reflect(TypeBuilder<TouchPad>& t);

  private:
    Input* input_ = nullptr;
};

// Registers TouchPad.
void registerTouchPadTypes();

}  // namespace engine
