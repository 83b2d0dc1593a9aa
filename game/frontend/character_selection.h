#pragma once
// The gun shop: the five rifles one at a time under an orbiting showcase camera, browsed with
// the arrows, the locked ones bought with coins. Browsing onto an open rifle makes it the
// player's rifle (saved in "lastActiveGun", 0-based); the coin balance shows on every physics
// step.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/texture.h"

namespace engine {
class AudioSource;
class Label;
class Picture;
}  // namespace engine

namespace game {

class CharacterSelection : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::SceneObject> loading;
    engine::Ref<engine::SceneObject> mainCam;
    std::vector<engine::Ref<engine::SceneObject>> characters;
    engine::Ref<engine::SceneObject> lockImg;
    engine::Ref<engine::Label> costTxt;
    engine::Ref<engine::Label> notEnoughTxt;
    engine::Ref<engine::Label> completeTxt;
    engine::Ref<engine::Label> coinsText;
    engine::Ref<engine::SceneObject> selectBtn;
    engine::Ref<engine::SceneObject> unlockBtn;
    engine::Ref<engine::SceneObject> completionPanel;
    engine::Ref<engine::SceneObject> notEnoughPanel;
    engine::Ref<engine::SceneObject> allGuns;
    int currentCharacter = 0;
    std::vector<engine::Asset<engine::Texture>> weaponsprites;
    engine::Ref<engine::Picture> weaponUi;
    std::vector<engine::Asset<engine::Texture>> levelsSprites;
    engine::Ref<engine::Picture> levelsUi;

    // Price in coins of rifle 2 to 5; 0 for any other.
    static int price(int rifle);
    // The saved key that owns rifle 2 to 5 ("car1" to "car4"); empty for any other.
    static std::string ownedKey(int rifle);
    // Digits grouped by thousands with commas, at least one digit: 12500 -> "12,500".
    static std::string formatCoins(int coins);

    void nextCar();
    void prevCar();
    void buyVehicle();
    void gunSelected();
    void toggleCompletePanel(bool var);
    void toggleCompletionPanel(bool val);
    void toggleNotEnoughPanel(bool val);
    void activeScene();
    void toLevelSelection();
    void toGamePlay();
    void toMainMenu();
    void toModeSelection();

    void started() override;
    void frame() override;
    void physicsStep() override;
    static void reflect(engine::TypeBuilder<CharacterSelection>& t);

  private:
    void showCurrent();
    void showState();
    void showOpen();
    // An open rifle: its cost reads "Unlocked".
    void showUnlocked();
    // gunSelected without the save: the purchase saves once for all it writes.
    void rememberChoice();
};

}  // namespace game
