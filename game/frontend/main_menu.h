#pragma once
// The first scene: seeds a new player's progress, resets time and audio, sets the music to full
// volume, and offers Play (an interstitial on the way to level selection), the store links and,
// on the back key once consent is out of the way, the exit panel. The back key closes the panel
// on top first (the exit panel, the daily reward); only on the bare menu does it open the exit
// panel with its interstitial.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class AudioSource;
}

namespace game {

class MainMenu : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::SceneObject> exitPanel;
    engine::Ref<engine::SceneObject> loading;
    // The virtual button of the back key.
    std::string backButton = "Back";

    void toLevelSelection();
    void toRecords();
    void showAd();
    void changeScene();
    void RateUs();
    void MoreApps();
    void Marketing();
    void toggleExitScreen(bool val);
    void YesExit();
    void NoResumePlay();

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<MainMenu>& t);
};

}  // namespace game
