#pragma once
// Lays out and draws every active canvas after the overlay each frame, and lets mouse and touch
// press the buttons: pointer events are handled at EventPump::kUi, and those that land on a
// button (or a picture that blocks the pointer) are consumed, so a press on a button does not
// also reach the game's input and fire the rifle. Works the same in headless runs, where injected
// events press buttons and nothing is drawn.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"
#include "engine/render/draw_list_2d.h"

union SDL_Event;

namespace engine {

class Button;
class Renderer;
class SceneObject;

class UiSystem : public Subsystem {
  public:
    // With a null renderer the screen is the 1280 x 720 reference and drawing goes nowhere.
    UiSystem(Game& game, Renderer* renderer);

    struct Element {
        SceneObject* object;
        Rect rect;    // screen pixels
        float scale;  // screen pixels per reference pixel, vertically (text sizes follow it)
    };
    // Every active UI object of the scene's canvases in drawing order, with its rectangle.
    std::vector<Element> layout(Scene& scene) const;
    // The buttons the keyboard or gamepad focus may move to now, in drawing order: usable,
    // navigable and on screen, and drawn above the last pointer-blocking picture, so that a modal
    // panel (or a loading screen, or a full-screen ad, whose buttons are not navigable) keeps the
    // focus from what it covers.
    static std::vector<Element> focusable(const std::vector<Element>& layout);
    std::vector<Element> focusable(Scene& scene) const { return focusable(layout(scene)); }
    bool mayHaveFocus(Scene& scene, const Button& button) const;
    // The object of the last pointer-blocking picture drawn, the panel on top of the others (a
    // modal panel, a loading screen, a full-screen ad), or null when none is up.
    SceneObject* topModal(Scene& scene) const;
    bool modalUp(Scene& scene) const { return topModal(scene) != nullptr; }
    // The overlay, then the canvases, into `out`.
    void paint(Scene& scene, DrawList2D& out) const;
    // The topmost usable button under a screen pixel; `blocked` tells whether something on the
    // UI takes the pointer there (a button, usable or not, or a blocking picture).
    Button* buttonAt(Scene& scene, Vec2 pixel, bool* blocked = nullptr) const;

    // Pointer input in screen pixels; true when the UI took it. `pointer` tells fingers apart.
    bool pointerDown(std::int64_t pointer, Vec2 pixel);
    bool pointerUp(std::int64_t pointer, Vec2 pixel);

    // What a pointer did to a button. The watcher hears of each just before the button's
    // bindings run (a recording keeps them); replay() does one again to the same button, as the
    // pointer did. While pointers are blocked they press nothing (a replay is playing what the
    // player pressed).
    enum class ButtonEvent { Press, Release, Click };
    using ButtonWatcher = std::function<void(Button&, ButtonEvent)>;
    void setButtonWatcher(ButtonWatcher watcher) { watcher_ = std::move(watcher); }
    void replay(Button& button, ButtonEvent event);
    void setPointersBlocked(bool blocked) { pointersBlocked_ = blocked; }

    float screenWidth() const;
    float screenHeight() const;

    // The button the keyboard or gamepad has picked (see menu_navigation.h), outlined when drawn
    // while it may have the focus (not while a panel covers it); a pointer press clears it.
    Button* focus() const;
    void setFocus(Button* button);
    Color focusColor{1, 0.85f, 0.25f, 1};

    void render(Scene& scene) override;

  private:
    bool handle(const SDL_Event& event);
    void tell(Button& button, ButtonEvent event);

    Game& game_;
    Renderer* renderer_;
    std::map<std::int64_t, Ref<Button>> held_;
    Ref<Button> focus_;
    ButtonWatcher watcher_;
    bool pointersBlocked_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
