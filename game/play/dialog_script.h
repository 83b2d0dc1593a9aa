#pragma once
// The objective box: writes the level's objective (or the free-roam notice) when the scene
// starts, and pops a message up over the play view and shrinks it away again. A pointer-blocking
// shade on its own object holds the view while the box is up (no look or move reaches the player
// behind it); GO lets go of it as the box starts to shrink.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Label;
}

namespace game {

class GamePlayManager;

class DialogScript : public engine::Component {
  public:
    engine::Ref<engine::Label> dialogText;
    engine::Ref<GamePlayManager> gpm;

    // The objective of levels 1 to 10 in the levels mode; empty for any other level.
    static std::string objectiveOf(int level);
    static const std::string& freeRoamText();

    void started() override;
    void showObjBox(const std::string& textToShow);
    void hideObjBox();
    void scaleUp(const std::string& textToDisplay);
    void scaleDown();
    void hideDialog();

    static void reflect(engine::TypeBuilder<DialogScript>& t);

  private:
    void setText(const std::string& text);
    void showCanvas(bool shown);
    void setComplete(bool complete);
    void holdView(bool held);
};

}  // namespace game
