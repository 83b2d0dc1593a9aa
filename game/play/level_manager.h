#pragma once
// Arms one of the gameplay scene's 40 levels when the scene starts: its content group, its
// scenery set, its firing point, the rifle's bullets and the chosen rifle, and writes the level's
// three target scores on screen. A level number outside 1 to 40 arms nothing and reads no table
// (such a scene is the "all levels done" end; see GamePlayManager).
//
// The rig carries all five rifles under its switcher. Switching offers the starting rifle and
// the owned ones only; the chosen one is selected there with the level's bullets, which every
// switch hands on (a reload never raises them), and the supervisor watches whichever is in hand.

#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Label;
}

namespace game {

class GamePlayManager;

class LevelManager : public engine::Component {
  public:
    engine::Ref<GamePlayManager> gpm;
    bool testMode = false;
    int level = 1;
    int character = 1;
    int bulletPerLevel = 1;
    std::vector<engine::Ref<engine::SceneObject>> levels;
    std::vector<engine::Ref<engine::SceneObject>> startingPoints;
    std::vector<engine::Ref<engine::SceneObject>> environment;
    std::vector<engine::Ref<engine::SceneObject>> guns;
    std::vector<engine::Ref<engine::SceneObject>> touchPad;
    std::vector<engine::Ref<engine::SceneObject>> stars;
    std::vector<engine::Ref<engine::Label>> targetScoresText;
    std::vector<engine::Ref<engine::SceneObject>> barsOnScore;
    std::vector<engine::Ref<engine::SceneObject>> starsOnScore;
    std::vector<engine::Ref<engine::SceneObject>> idleGirl;
    std::vector<engine::Ref<engine::SceneObject>> walkGirl;

    // Bullets of level n (1 to 40); 0 for any other number.
    static int bulletsOf(int level);

    void created() override;
    void started() override;
    void loadLevel();
    void gunSelection();

    static void reflect(engine::TypeBuilder<LevelManager>& t);
};

}  // namespace game
