#pragma once
// Moves a focus over a menu's buttons with the keyboard and gamepad: the move buttons step the
// focus to the nearest usable button in their direction (one in the same row or column first),
// the submit button presses the focused
// one as a click would. The first move only shows the focus (on `first`, else the top-left
// button). While a panel with a pointer-blocking picture is up, only the buttons drawn above its
// last such picture can take the focus, so a dialog keeps it. A pointer press hides the focus.
// A focused button with left or right bindings of its own (a choice, a slider) takes those keys.
// Put one on a scene's canvas; the names are virtual buttons of the input settings.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class Button;

class MenuNavigation : public Component {
  public:
    std::string up = "UiUp";
    std::string down = "UiDown";
    std::string left = "UiLeft";
    std::string right = "UiRight";
    std::string submit = "UiSubmit";
    Ref<Button> first;

    // Moves the focus one step by a direction in screen terms (x right, y down); shows it first
    // when nothing usable has it.
    void move(Vec2 direction);
    // Presses the focused button; false when nothing has the focus.
    bool press();
    Button* focused() const;

    void frame() override;
    static void reflect(TypeBuilder<MenuNavigation>& t);
};

}  // namespace engine
