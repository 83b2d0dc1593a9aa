/*
 * Runs a button's text bindings and keeps the pressed state that pairs a release with its press.
 * Each list goes through run, which parses a binding again at every call and invokes it on the
 * button's scene. A release counts only after a press, while runClick and step leave the pressed
 * state alone.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/method_binding.h"

namespace engine {

void Button::run(const std::vector<std::string>& bindings, const char* list) {
    // The list may be rewritten by what it calls; run the bindings as they were.
    const std::vector<std::string> calls = bindings;
    // A binding may destroy this button or take it out of its scene, so both are checked before
    // each call and the remaining bindings are dropped.
    Ref<Button> self(this);
    for (const std::string& text : calls) {
        Scene* s = self ? scene() : nullptr;
        if (!s) return;
        MethodBinding b;
        std::string error;
        // A binding that fails is logged and the next one still runs.
        if (!MethodBinding::parse(text, b, error) || !b.invoke(*s, error))
            Log::error("button " + object().path() + " " + list + ": " + error);
    }
}

bool Button::press() {
    if (!isUsable()) return false;
    pressed_ = true;
    run(onPress, "onPress");
    return true;
}

bool Button::release() {
    if (!pressed_) return false;
    // Cleared before the bindings run, so one that calls release again gets false instead of
    // recursing. Usability is not asked, so a button disabled while held still lets go.
    pressed_ = false;
    run(onRelease, "onRelease");
    return true;
}

void Button::runClick() {
    run(onClick, "onClick");
}

bool Button::step(int direction) {
    // Zero counts as right.
    const std::vector<std::string>& list = direction < 0 ? onLeft : onRight;
    if (list.empty() || !isUsable()) return false;
    run(list, direction < 0 ? "onLeft" : "onRight");
    return true;
}

bool Button::click() {
    if (!press()) return false;
    Ref<Button> self(this);
    release();
    // The release bindings may have removed or disabled the button; the click is then skipped, yet
    // the result stays true.
    if (self && isUsable()) runClick();
    return true;
}

void Button::created() {
    // Mistyped bindings are reported when the scene is made, not at the first press.
    for (const auto* list : {&onClick, &onPress, &onRelease, &onLeft, &onRight})
        for (const std::string& text : *list) {
            MethodBinding b;
            std::string error;
            if (!MethodBinding::parse(text, b, error)) Log::error("button " + object().path() + ": " + error);
        }
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick)
        .field("onPress", &Button::onPress)
        .field("onRelease", &Button::onRelease)
        .field("onLeft", &Button::onLeft)
        .field("onRight", &Button::onRight)
        .field("interactable", &Button::interactable)
        .field("navigable", &Button::navigable)
        .field("pressedTint", &Button::pressedTint);
    t.method("click", &Button::click);
    t.method("press", &Button::press);
    t.method("release", &Button::release);
    t.property<bool>(
        "isPressed", [](const Button& b) { return b.isPressed(); }, nullptr);
}

}  // namespace engine
