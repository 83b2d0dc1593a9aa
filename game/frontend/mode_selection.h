#pragma once
// The mode screen: records the game mode in GameConstants.activeMode and moves on. The back key
// goes back to the main menu, as its Back button does.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class AudioSource;
}

namespace game {

class ModeSelection : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::SceneObject> loading;

    void toLevelSelection();
    void selectScene(int selectedScene);
    void toGamePlay();
    void toVehicleSelection();
    void toMainMenu();

    void frame() override;
    static void reflect(engine::TypeBuilder<ModeSelection>& t);
};

}  // namespace game
