/*
 * Registers with the game's Input while enabled, accepts drags that begin inside its laid-out
 * rectangle, and feeds their movement to two axes. beginDrag() fixes the conversion that dragged()
 * then uses for the whole drag.
 */
#include "engine/kit/touch_pad.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

TouchPad::~TouchPad() {
    if (input_) input_->removeDragArea(*this);
}

void TouchPad::enabled() {
    if (!scene() || !scene()->hasGame()) return;
    input_ = &Input::of(game());
    input_->addDragArea(*this);
}

// Clearing `input_` keeps the destructor from removing the area a second time.
void TouchPad::disabled() {
    if (input_) input_->removeDragArea(*this);
    input_ = nullptr;
}

bool TouchPad::beginDrag(Vec2 point, Vec2 screen) {
    const UiSystem* ui = game().subsystem<UiSystem>();
    if (!ui || screen.x <= 0 || screen.y <= 0) return false;
    // Input speaks window points; the layout, drawable pixels.
    const Vec2 toPixels(ui->screenWidth() / screen.x, ui->screenHeight() / screen.y);
    for (const UiSystem::Element& e : ui->layout(*scene())) {
        if (e.object != &object()) continue;
        if (!e.rect.contains(point * toPixels)) return false;
        // With a 640-point window drawn 1280 pixels wide and a scale of 1, the factor is 2: a
        // 10-point drag counts as 20 reference pixels, or 0.4 axis units at sensitivity 0.02.
        toReference_ = toPixels / e.scale;
        return true;
    }
    return false;  // not on a drawn canvas: nowhere on screen
}

void TouchPad::dragged(Input& input, Vec2 delta) {
    const Vec2 reference = delta * toReference_;
    input.feedAxis(axisX, reference.x * sensitivity);
    input.feedAxis(axisY, -reference.y * sensitivity);
}

void TouchPad::reflect(TypeBuilder<TouchPad>& t) {
    t.field("axisX", &TouchPad::axisX)
        .field("axisY", &TouchPad::axisY)
        .field("sensitivity", &TouchPad::sensitivity)
        .field("acceptMouse", &TouchPad::acceptMouse);
}

void registerTouchPadTypes() {
    Registry::instance().add<TouchPad>("TouchPad");
}

}  // namespace engine
