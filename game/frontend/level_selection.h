#pragma once
// The hub of the front end: the 40 level buttons under their lock overlays, the locked panel,
// the tab bar, and the start of a level through a loading screen with a progress bar. The level
// is played with the rifle last chosen in the gun shop. The back key closes the locked panel, or
// with nothing up goes back to the main menu as the Back button does.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/registry/type_registry.h"
#include "engine/render/texture.h"

namespace engine {
class AudioSource;
class Picture;
class SceneLoad;
class Slider;
}  // namespace engine

namespace game {

class LevelSelection : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::SceneObject> loading;
    // One overlay per level button, in level order: locks[0] covers level 1.
    std::vector<engine::Ref<engine::SceneObject>> locks;
    engine::Ref<engine::SceneObject> lockedPanel;
    engine::Ref<engine::Slider> loadslider;
    std::shared_ptr<engine::SceneLoad> async;
    std::vector<engine::Asset<engine::Texture>> weaponsprites;
    engine::Ref<engine::Picture> weaponUi;
    std::vector<engine::Asset<engine::Texture>> levelsSprites;
    engine::Ref<engine::Picture> levelsUi;

    void selectLevel(int num);
    bool checkIfLocked(int leveltoCheck);
    void checkLevelsAreLocked();
    void lockedPanelOff();
    void activeLevel();
    void LoadScreen();
    void toGamePlay();
    void toCharacterSelection();
    void toVehicleSelection();
    void toModeSelection();
    void toMainMenu();
    void toRecords();

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<LevelSelection>& t);

  private:
    engine::Routine loadedScreen();
    int unlocked() const;
};

}  // namespace game
