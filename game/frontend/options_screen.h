#pragma once
// The options screen over the player's Options: four pages (aim, sound, display, keys), built the
// first time it opens, on a canvas of its own above the screen that opened it (the main menu, the
// pause panel). With the mouse, the arrows beside a value step it, a click on a choice moves it on
// and a click on a key starts a rebinding; with the keyboard or a gamepad the menu focus moves
// over the rows, left and right step the focused value and submit presses. The back key (or
// BACK) closes it. Every change applies and is saved at once.

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Button;
class Label;
class Scene;
class Slider;
}  // namespace engine

namespace game {

class Options;

class OptionsScreen : public engine::Component {
  public:
    enum Page { kAim, kSound, kDisplay, kKeys, kPageCount };

    // The click of the screen that holds it.
    engine::Ref<engine::AudioSource> btnSound;
    // The virtual button that closes the screen, on its release.
    std::string backButton = "Back";

    void toggleOptions(bool val);
    bool isOpen() const;
    // Some options screen of the scene is open, or closed in this very frame: the screen below
    // must not also act on the back key that closed it.
    static bool holdsBackKey(engine::Scene& scene);

    void showPage(int page);
    // The value of row `row` of the page shown one step down or up; press moves a choice on.
    void lower(int row);
    void raise(int row);
    void press(int row);
    // Starts rebinding cell `cell` of the keys page: action * 2 + column (0 keys, 1 pad).
    void rebind(int cell);
    // The page shown back to the game's defaults (on the keys page: every binding).
    void resetToDefaults();

    int page() const { return page_; }
    // The line under the rows: a hint, the rebinding asked for, or what a rebinding did.
    const std::string& message() const { return message_; }

    void frame() override;
    static void reflect(engine::TypeBuilder<OptionsScreen>& t);

  private:
    struct Row {
        engine::Ref<engine::Label> name;
        engine::Ref<engine::Label> value;
        engine::Ref<engine::Slider> bar;
        engine::Ref<engine::Button> button;
    };
    struct Cell {
        engine::Ref<engine::Label> text;
        engine::Ref<engine::Button> button;
    };

    Options& options() const;
    void build();
    void buildValuePage(engine::SceneObject& page, int index);
    void buildKeysPage(engine::SceneObject& page);
    void refresh();
    void step(int row, int direction);
    void finishRebinding();
    void endRebinding();
    void setMessage(const std::string& text);
    std::string binding(const std::string& method, int arg) const;

    bool built_ = false;
    int page_ = kAim;
    engine::Ref<engine::SceneObject> panel_;
    std::vector<engine::Ref<engine::SceneObject>> pages_;
    std::vector<engine::Ref<engine::Button>> tabs_;
    std::vector<std::vector<Row>> rows_;  // per value page
    std::vector<Cell> cells_;             // the keys page, action * 2 + column
    std::vector<engine::Ref<engine::Label>> actionNames_;
    engine::Ref<engine::Label> messageLabel_;
    std::string message_;
    // The cell waiting for its new control, or -1.
    int rebinding_ = -1;
    // The action that lost its control to the last rebinding, shown apart until the next one.
    int clashed_ = -1;
    // What had the keyboard focus when the screen opened, to give it back.
    engine::Ref<engine::Button> opener_;
    long long closedOnFrame_ = -1;
};

}  // namespace game
