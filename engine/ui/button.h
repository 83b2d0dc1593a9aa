#pragma once
// A pressable UI element. Its bindings (see method_binding.h) are written in the scene file and
// run in order: `onPress` when a pointer goes down on it, `onRelease` when that pointer lets go
// (wherever it is then), and `onClick` after the release when the pointer is still over it. Hold
// buttons such as fire and breath use press and release; a button hidden while held still gets
// its release when the pointer lets go. While pressed, the Picture on the same
// object is tinted by `pressedTint`.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class Button : public Component {
  public:
    std::vector<std::string> onClick;
    std::vector<std::string> onPress;
    std::vector<std::string> onRelease;
    // While the keyboard or gamepad focus is on the button, left and right run these instead of
    // moving the focus (a choice or a slider that steps). Empty: they move the focus.
    std::vector<std::string> onLeft;
    std::vector<std::string> onRight;
    bool interactable = true;
    // False: the keyboard and gamepad focus passes the button by (helpers for the mouse, such as
    // the arrows beside a slider that left and right already step, and an ad's buttons, which
    // belong to the pointer).
    bool navigable = true;
    Color pressedTint{0.7f, 0.7f, 0.7f, 1};

    // Can be pressed now: enabled, on an active object, interactable.
    bool isUsable() const { return isActiveAndEnabled() && interactable; }
    bool isPressed() const { return pressed_; }

    // Presses and lets go as a player would: press, release and click bindings in turn. False,
    // with nothing run, when the button cannot be used (an inactive panel, a disabled button).
    bool click();
    // The two halves of a press; release() is a no-op unless pressed.
    bool press();
    bool release();
    // Runs the click bindings alone (the pointer was let go over the button).
    void runClick();
    // Steps left (-1) or right (+1); false when the button has nothing to run that way.
    bool step(int direction);

    void created() override;

    static void reflect(TypeBuilder<Button>& t);

  private:
    void run(const std::vector<std::string>& bindings, const char* list);
    bool pressed_ = false;
};

}  // namespace engine
