#include "engine/kit/touch_pad.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"

namespace engine {

TouchPad::~TouchPad() {
    if (input_) input_->removeDragArea(*this);
}

void TouchPad::enabled() {
    if (!scene() || !scene()->hasGame()) return;
    input_ = &Input::of(game());
    input_->addDragArea(*this);
}

void TouchPad::disabled() {
    if (input_) input_->removeDragArea(*this);
    input_ = nullptr;
}

bool TouchPad::containsPoint(Vec2 point, Vec2 screen) const {
    float scale = screen.y / kReferenceHeight;
    Vec2 lo = anchorMin * screen + offsetMin * scale;
    Vec2 hi = anchorMax * screen + offsetMax * scale;
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
}

void TouchPad::dragged(Input& input, Vec2 delta, Vec2 screen) {
    if (screen.y <= 0) return;
    Vec2 reference = delta * (kReferenceHeight / screen.y);
    input.feedAxis(axisX, reference.x * sensitivity);
    input.feedAxis(axisY, -reference.y * sensitivity);
}

void TouchPad::reflect(TypeBuilder<TouchPad>& t) {
    t.field("anchorMin", &TouchPad::anchorMin)
        .field("anchorMax", &TouchPad::anchorMax)
        .field("offsetMin", &TouchPad::offsetMin)
        .field("offsetMax", &TouchPad::offsetMax)
        .field("axisX", &TouchPad::axisX)
        .field("axisY", &TouchPad::axisY)
        .field("sensitivity", &TouchPad::sensitivity)
        .field("acceptMouse", &TouchPad::acceptMouse);
}

void registerTouchPadTypes() {
    Registry::instance().add<TouchPad>("TouchPad");
}

}  // namespace engine
